#include "review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.h"
#include "transcript_check.h"

namespace {

const QCodeTable& table() {
  static const QCodeTable kTable = buildQCodeTable();
  return kTable;
}

// QRM asked by its code, with QRN QRM QSO QSO QRO offered (the two QSO rows at 3 and 4).
const QuizQuestion kQrm = {2, QuizDirection::CodeToMeaning, {5, 4, 17, 18, 6}, 4};

// Each kind of answer, counted by itself: what it adds to the asked row's counts.
TEST(Review, CountsEachAnswerByTheRowAskedAndTheRowNamed) {
  struct Case {
    const char* name;
    int answer;
    bool right;
    long long wrong;
    std::size_t chosenRow;  // kQCodeCount: none; kQCodeCount + 1: no option
  };
  const Case cases[] = {
      {"right", 2, true, 0, kQCodeCount},
      {"wrong, option 1", 1, false, 1, 5},
      {"wrong, option 3, the first QSO row", 3, false, 1, 17},
      {"wrong, option 4, the second QSO row", 4, false, 1, 18},
      {"wrong, option 5, the last", 5, false, 1, 6},
      {"6: no option", 6, false, 1, kQCodeCount + 1},
      {"-1: no option", -1, false, 1, kQCodeCount + 1},
      {"the largest int: no option", 2147483647, false, 1, kQCodeCount + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Review review;
    countAnswer(review, kQrm, c.answer, c.right);
    for (std::size_t row = 0; row < kQCodeCount; ++row) {
      const RowReview& counted = review.rows[row];
      EXPECT_EQ(counted.asked, row == 4 ? 1 : 0) << "row " << row;
      EXPECT_EQ(counted.wrong, row == 4 ? c.wrong : 0) << "row " << row;
      for (std::size_t named = 0; named < kQCodeCount; ++named) {
        EXPECT_EQ(counted.chose[named], row == 4 && named == c.chosenRow ? 1 : 0)
            << "row " << row << " named " << named;
      }
      EXPECT_EQ(counted.noOption, row == 4 && c.chosenRow == kQCodeCount + 1 ? 1 : 0);
    }
  }
}

TEST(Review, ListsTheMissedMostMissedFirst) {
  Review review;
  // QRM: asked 4, wrong 3 (QRN twice, 9 once); QRN: asked 1, wrong 1; QRO: asked 3, wrong 1;
  // QRA: asked 2, always right.
  const QuizQuestion qrn = {1, QuizDirection::MeaningToCode, {5, 4, 0, 0, 0}, 5};
  const QuizQuestion qro = {1, QuizDirection::MeaningToCode, {6, 17, 18, 0, 0}, 6};
  const QuizQuestion qra = {1, QuizDirection::MeaningToCode, {0, 1, 2, 3, 4}, 0};
  countAnswer(review, kQrm, 1, false);
  countAnswer(review, kQrm, 1, false);
  countAnswer(review, kQrm, 9, false);
  countAnswer(review, kQrm, 2, true);
  countAnswer(review, qrn, 2, false);
  countAnswer(review, qro, 2, false);
  countAnswer(review, qro, 1, true);
  countAnswer(review, qro, 1, true);
  countAnswer(review, qra, 1, true);
  countAnswer(review, qra, 1, true);
  std::array<std::size_t, kQCodeCount> missed{};
  ASSERT_EQ(missedRows(review, missed), 3U);
  // QRO before QRN: as often wrong, more often asked.
  EXPECT_EQ(missed[0], 4U);
  EXPECT_EQ(missed[1], 6U);
  EXPECT_EQ(missed[2], 5U);
  EXPECT_EQ(alwaysRightRows(review), 1U);
  EXPECT_EQ(review.rows[4].chose[5], 2);
  EXPECT_EQ(review.rows[4].noOption, 1);
}

// What one question of a transcript shows: the asked text, the options' texts, the answer
// given and the verdict's line.
struct Shown {
  std::string asked;
  std::vector<std::string> options;
  int answer;
  std::string verdict;
};

// Reads the questions, their answers and verdicts back from a transcript, as a learner reads
// the screen.
std::vector<Shown> readBack(const std::string& transcript, const std::vector<int>& answers) {
  std::vector<Shown> shown;
  std::istringstream lines(transcript);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Otazka> ", 0) == 0) {
      shown.push_back({line.substr(8), {}, answers[shown.size()], ""});
    } else if (!shown.empty() && shown.back().options.size() < 5 && line.size() > 3 &&
               line[1] == '.') {
      shown.back().options.push_back(line.substr(3));
    } else if (!shown.empty() &&
               (line.rfind("Spravne !", 0) == 0 || line.rfind(">ZLE !", 0) == 0 ||
                line.rfind(">Spravne !", 0) == 0 || line.rfind("ZLE !", 0) == 0)) {
      shown.back().verdict = line[0] == '>' ? line.substr(1) : line;
    }
  }
  return shown;
}

// Over 300 answers to known questions, the review's counts equal those read from the
// transcript: the row asked found by its texts, the row named by the option's text.
TEST(Review, CountsOfAQuizEqualThoseReadFromItsTranscript) {
  std::mt19937 random(20270106);
  const auto below = [&random](unsigned n) { return static_cast<std::size_t>(random() % n); };
  std::vector<QuizQuestion> questions;
  std::vector<int> answers;
  for (int i = 0; i < 300; ++i) {
    QuizQuestion q{};
    q.correctPosition = static_cast<int>(below(5)) + 1;
    q.direction = below(2) == 0 ? QuizDirection::CodeToMeaning : QuizDirection::MeaningToCode;
    for (std::size_t& row : q.candidates) {
      row = below(kQCodeCount);
    }
    q.correctIndex = optionRow(q, q.correctPosition);
    // "QSO" asked with both its rows offered: which was asked, no transcript tells; the
    // first test keeps the two rows apart.
    const auto offered = [&q](std::size_t row) {
      return std::find(q.candidates.begin(), q.candidates.end(), row) != q.candidates.end();
    };
    if (q.direction == QuizDirection::CodeToMeaning && offered(17) && offered(18)) {
      --i;
      continue;
    }
    questions.push_back(q);
    // The first five rows always right; else mostly options, right and wrong, and a number
    // past them now and then.
    const std::size_t kind = q.correctIndex < 5 ? 0 : below(10);
    answers.push_back(kind < 3 ? q.correctPosition : kind < 9 ? static_cast<int>(below(5)) + 1 : 7);
  }
  std::size_t next = 0;
  const QuestionSource source = [&] { return questions[next++ % questions.size()]; };
  Dialogue dialogue;
  DialogueText text;
  Review review;
  std::string transcript;
  const auto say = [&] { transcript += text.judged + text.gap + text.next; };
  startDialogue(dialogue, table(), source, text);
  say();
  std::string input;
  for (const int answer : answers) {
    answerDialogue(dialogue, table(), answer, text);
    say();
    countAnswer(review, dialogue.judged, answer, dialogue.verdict == Verdict::Right);
    askNextQuestion(dialogue, table(), source, text);
    say();
    input += std::to_string(answer) + "\n";
  }
  answerDialogue(dialogue, table(), 0, text);
  say();
  ASSERT_EQ(transcriptFault(transcript, input + "0\n"), "");

  // The counts read back: a meaning names its row; a code asked is told apart by the right
  // option's text, which the wrong-answer line or the option chosen shows.
  std::map<std::string, std::size_t> rowOfMeaning;
  for (std::size_t row = 0; row < kQCodeCount; ++row) {
    rowOfMeaning[std::string(table()[row].meaning)] = row;
  }
  std::array<long long, kQCodeCount> asked{};
  std::array<long long, kQCodeCount> wrong{};
  std::array<std::map<std::string, long long>, kQCodeCount> chosen;
  std::size_t unclear = 0;
  const std::vector<Shown> shown = readBack(transcript, answers);
  ASSERT_EQ(shown.size(), answers.size() + 1);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Shown& s = shown[i];
    const bool right = s.verdict == "Spravne !";
    const bool named = s.answer >= 1 && s.answer <= 5;
    const std::string choice = named ? s.options[static_cast<std::size_t>(s.answer - 1)] : "";
    std::size_t row = kQCodeCount;
    if (rowOfMeaning.count(s.asked) > 0) {
      row = rowOfMeaning[s.asked];
    } else if (!right) {
      row = rowOfMeaning.at(s.verdict.substr(std::string("ZLE !, Spravne je: ").size()));
    } else {
      row = rowOfMeaning.at(choice);
      // Both QSO rows offered for "QSO" asked: the chosen one may be either.
      const bool both =
          std::find(s.options.begin(), s.options.end(), table()[17].meaning) != s.options.end() &&
          std::find(s.options.begin(), s.options.end(), table()[18].meaning) != s.options.end();
      unclear += s.asked == "QSO" && both ? 1 : 0;
    }
    ++asked[row];
    if (!right) {
      ++wrong[row];
      const std::string code =
          !named
              ? std::string(kReviewNoOption)
              : (choice.size() == 3 ? choice : std::string(table()[rowOfMeaning.at(choice)].code));
      ++chosen[row][code];
    }
  }
  ASSERT_EQ(unclear, 0U) << "the seed gives a question whose row the transcript cannot tell";
  std::vector<std::size_t> expected;
  for (std::size_t row = 0; row < kQCodeCount; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(review.rows[row].asked, asked[row]);
    EXPECT_EQ(review.rows[row].wrong, wrong[row]);
    const long long noOption =
        chosen[row].count(kReviewNoOption) > 0 ? chosen[row][kReviewNoOption] : 0;
    EXPECT_EQ(review.rows[row].noOption, noOption);
    // What was chosen instead, by code: the two QSO rows as one, as the transcript shows them.
    std::map<std::string, long long> byCode;
    for (std::size_t named = 0; named < kQCodeCount; ++named) {
      if (review.rows[row].chose[named] > 0) {
        byCode[std::string(table()[named].code)] += review.rows[row].chose[named];
      }
    }
    if (noOption > 0) {
      byCode[kReviewNoOption] = noOption;
    }
    EXPECT_EQ(byCode, chosen[row]);
    if (wrong[row] > 0) {
      expected.push_back(row);
    }
  }
  std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
    return wrong[a] != wrong[b] ? wrong[a] > wrong[b] : asked[a] > asked[b];
  });
  std::array<std::size_t, kQCodeCount> missed{};
  ASSERT_EQ(missedRows(review, missed), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), missed.begin()));
  std::size_t alwaysRight = 0;
  for (std::size_t row = 0; row < kQCodeCount; ++row) {
    alwaysRight += asked[row] > 0 && wrong[row] == 0 ? 1 : 0;
  }
  EXPECT_EQ(alwaysRightRows(review), alwaysRight);
  EXPECT_GE(alwaysRight, 5U) << "the first five rows, always answered right";
}

}  // namespace
