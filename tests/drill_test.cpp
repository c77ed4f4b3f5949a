#include "drill.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dialogue.h"
#include "seeded_generator.h"
#include "transcript_check.h"

namespace {

const QCodeTable& table() {
  static const QCodeTable kTable = buildQCodeTable();
  return kTable;
}

// A review in which QRM (4) was missed twice, QRS (9) and the second QSO row (18) once.
Review missedThree() {
  Review review;
  const auto missedRow = [&review](std::size_t row, int times) {
    const QuizQuestion q = {1, QuizDirection::CodeToMeaning, {row, 0, 0, 0, 0}, row};
    for (int i = 0; i < times; ++i) {
      countAnswer(review, q, 2, false);
    }
  };
  missedRow(4, 2);
  missedRow(9, 1);
  missedRow(18, 1);
  countAnswer(review, {1, QuizDirection::CodeToMeaning, {0, 0, 0, 0, 0}, 0}, 1, true);
  return review;
}

// Each question of a drill: drawn as drawQuestion draws one, with the same values in the same
// order, but for the asked row, which stands at the right position; the rows in turn.
TEST(Drill, AsksTheMissedRowsInTurnAsTheQuizDrawsItsQuestions) {
  Drill drill;
  startDrill(drill, missedThree());
  ASSERT_EQ(drill.left, 3U);
  // One engine behind every copy of the generator, seeded afresh for each question.
  std::minstd_rand engine;
  const RandomGenerator random = [&engine] { return static_cast<int>(engine()); };
  const QuestionSource source = drillingFrom(table(), drill, random);
  const std::size_t order[] = {4, 9, 18, 4, 9, 18, 4};
  for (unsigned seed = 1; seed <= 7; ++seed) {
    SCOPED_TRACE("question " + std::to_string(seed));
    engine.seed(seed);
    const QuizQuestion drawn = drawQuestion(table(), random);
    const int after = random();
    engine.seed(seed);
    const QuizQuestion asked = source();
    EXPECT_EQ(random(), after) << "the drill took other than drawQuestion's values";
    EXPECT_EQ(asked.correctIndex, order[seed - 1]);
    EXPECT_EQ(asked.correctPosition, drawn.correctPosition);
    EXPECT_EQ(asked.direction, drawn.direction);
    for (int k = 1; k <= kOptionCount; ++k) {
      EXPECT_EQ(optionRow(asked, k),
                k == drawn.correctPosition ? order[seed - 1] : optionRow(drawn, k))
          << "option " << k;
    }
  }
}

// A row leaves once answered right twice in a row; a wrong answer between starts again; the
// rows left are still asked in turn, the one after a row that left next.
TEST(Drill, ARowLeavesOnceAnsweredRightTwiceInARow) {
  // Which row each answer is to, whether it is right, and the rows left after it.
  struct Step {
    std::size_t row;
    bool right;
    std::size_t left;
  };
  const std::vector<std::vector<Step>> runs = {
      {
          {4, true, 3},
          {9, false, 3},
          {18, true, 3},
          {4, false, 3},
          {9, true, 3},
          {18, true, 2},  // 18 right twice: it leaves
          {4, true, 2},
          {9, true, 1},  // 9 leaves
          {4, true, 0},  // 4 twice after its wrong answer
      },
      {
          {4, true, 3},
          {9, false, 3},
          {18, false, 3},
          {4, true, 2},  // the first row leaves: the second comes next
          {9, true, 2},
          {18, true, 2},
          {9, true, 1},
          {18, false, 1},
          {18, true, 1},
          {18, true, 0},
      },
  };
  for (std::size_t run = 0; run < runs.size(); ++run) {
    Drill drill;
    startDrill(drill, missedThree());
    const QuestionSource source = drillingFrom(table(), drill, seededGenerator(3));
    int n = 0;
    for (const Step& step : runs[run]) {
      SCOPED_TRACE("run " + std::to_string(run) + ", answer " + std::to_string(++n));
      const QuizQuestion asked = source();
      ASSERT_EQ(asked.correctIndex, step.row);
      countDrillAnswer(drill, asked, step.right);
      EXPECT_EQ(drill.left, step.left);
    }
  }
}

// The drill through the dialogue as the page drives it: questions of missed rows only, a
// whole transcript by the quiz's rules, ended with the results once no row is left.
TEST(Drill, EndsWithTheResultsOnceNoRowIsLeft) {
  Drill drill;
  startDrill(drill, missedThree());
  const QuestionSource source = drillingFrom(table(), drill, seededGenerator(11));
  Dialogue dialogue;
  DialogueText text;
  std::string transcript;
  std::string input;
  std::set<std::size_t> asked;
  const auto say = [&] { transcript += text.judged + text.gap + text.next; };
  startDialogue(dialogue, table(), source, text);
  say();
  // Right, right, wrong, then right each time: the answers the learner gives.
  for (int i = 0; i < 100 && !dialogue.ended; ++i) {
    asked.insert(dialogue.question.correctIndex);
    const bool answerRight = i % 4 != 2 || i > 8;
    const int answer = answerRight ? dialogue.question.correctPosition : 6;
    answerDialogue(dialogue, table(), answer, text);
    say();
    input += std::to_string(answer) + "\n";
    countDrillAnswer(drill, dialogue.judged, dialogue.verdict == Verdict::Right);
    if (drill.left == 0) {
      endDialogue(dialogue, text);
    } else {
      askNextQuestion(dialogue, table(), source, text);
    }
    say();
  }
  ASSERT_TRUE(dialogue.ended);
  EXPECT_EQ(asked, (std::set<std::size_t>{4, 9, 18}));
  EXPECT_EQ(transcriptFault(transcript, input, true), "");
  EXPECT_NE(transcriptFault(transcript, input), "") << "a quiz's transcript never ends so";
  // The results right after the last score line: no question asked after it.
  const std::string ok = std::to_string(dialogue.ok);
  const std::string wrong = std::to_string(dialogue.wrong);
  const std::string tail =
      "OK: " + ok + "  ZLE: " + wrong + "\n\n\nVysledky:\nOK  " + ok + "\nZLE " + wrong + "\n";
  ASSERT_GE(transcript.size(), tail.size());
  EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail);
  EXPECT_EQ(wrong, "2");
}

}  // namespace
