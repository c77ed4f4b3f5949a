/*
 * Checks how random values become a quiz question and how that question becomes text. The drawing
 * tests feed drawQuestion from a scripted list or a seeded generator and work out the expected
 * fields again with plain remainders, so the order in which values are used counts as much as the
 * values. The later tests use no randomness: they fix which side of an entry is asked or offered,
 * and the exact bytes that printQuestion adds.
 */
#include "quiz_question.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "seeded_generator.h"

namespace {

// A generator that gives values in turn from a list, counting what it took.
struct Scripted {
  std::vector<int> values;
  std::size_t taken = 0;
};

// The generator refers to the script instead of copying it, so the test can read taken afterwards,
// and the script must outlive the generator. Asking for more values than the list holds makes at()
// throw.
RandomGenerator takingFrom(Scripted& script) {
  return [&script] { return script.values.at(script.taken++); };
}

// The expected reduction to a row, with the table's size written out: 26 gives 26, 27 gives 0, 28
// gives 1 and 2147483647 gives 10.
std::size_t row(int value) { return static_cast<std::size_t>(value) % 27; }

// Values for four questions: the ends of each reduction, the largest int among them, then
// the values of generators seeded in turn.
std::vector<std::vector<int>> valueRuns() {
  constexpr std::size_t kValues = 28;  // four questions of seven
  std::vector<std::vector<int>> runs(1);
  const int ends[] = {0, 1, 2, 3, 4, 5, 6, 26, 27, 28, 2147483647};
  for (std::size_t i = 0; i < kValues; ++i) {
    // Steps through the 11 ends five at a time and shifts by one more for each question, so the
    // same end does not keep landing on the same draw. The first question gets 0, 5, 2147483647,
    // 4, 28, 3, 27, and the first two questions together use every end.
    runs[0].push_back(ends[(i * 5 + i / 7) % std::size(ends)]);
  }
  for (const unsigned seed : {1u, 2u, 42u, 1234567u, 4000000000u}) {
    const RandomGenerator random = seededGenerator(seed);
    // Adds a run of 28 zeros, which the loop then overwrites in place through the reference.
    runs.emplace_back(kValues);
    for (int& value : runs.back()) {
      value = random();
    }
  }
  return runs;
}

TEST(DrawQuestion, TakesSevenValuesInOrderForEveryQuestion) {
  const QCodeTable table = buildQCodeTable();
  const std::vector<std::vector<int>> runs = valueRuns();
  for (std::size_t r = 0; r < runs.size(); ++r) {
    SCOPED_TRACE("run " + std::to_string(r));
    Scripted script{runs[r]};
    const RandomGenerator random = takingFrom(script);
    for (std::size_t q = 0; q < runs[r].size() / 7; ++q) {
      SCOPED_TRACE("question " + std::to_string(q));
      // The seven values of question q, in the order they must be used: position, direction, then
      // the rows of options 1 to 5. With 0, 5, 2147483647, 4, 28, 3, 27 the right option is 1, the
      // meaning is asked, the rows are 10, 4, 1, 3, 0 and the right row is 10.
      const int* draw = &runs[r][q * 7];
      const QuizQuestion question = drawQuestion(table, random);
      EXPECT_EQ(question.correctPosition, draw[0] % 5 + 1);
      EXPECT_EQ(question.direction,
                draw[1] % 2 == 0 ? QuizDirection::CodeToMeaning : QuizDirection::MeaningToCode);
      const std::array<std::size_t, 5> expected = {row(draw[2]), row(draw[3]), row(draw[4]),
                                                   row(draw[5]), row(draw[6])};
      EXPECT_EQ(question.candidates, expected);
      EXPECT_EQ(question.correctIndex, expected[static_cast<std::size_t>(draw[0] % 5)]);
      // The running total also catches a draw that takes another value to replace a repeated row.
      EXPECT_EQ(script.taken, (q + 1) * 7) << "a question took other than seven values";
    }
  }
}

// A source draws each question with drawQuestion, from its generator's values in turn.
TEST(DrawingFrom, DrawsEachQuestionWithItsGenerator) {
  const QCodeTable table = buildQCodeTable();
  const QuestionSource source = drawingFrom(table, seededGenerator(9));
  // A second generator with the same seed, so that both sides consume equal sequences without
  // taking values from each other.
  const RandomGenerator same = seededGenerator(9);
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE("question " + std::to_string(q));
    const QuizQuestion drawn = source();
    const QuizQuestion expected = drawQuestion(table, same);
    EXPECT_EQ(drawn.correctPosition, expected.correctPosition);
    EXPECT_EQ(drawn.direction, expected.direction);
    EXPECT_EQ(drawn.candidates, expected.candidates);
    EXPECT_EQ(drawn.correctIndex, expected.correctIndex);
  }
}

TEST(DrawQuestion, ReachesEveryPositionDirectionAndRow) {
  const QCodeTable table = buildQCodeTable();
  const RandomGenerator random = seededGenerator(7);
  std::set<int> positions;
  std::set<QuizDirection> directions;
  // One set for each option, so a row that turns up at one position but never at another is
  // noticed.
  std::array<std::set<std::size_t>, 5> rowsAt;
  // Evenly spread draws would bring each row to each option about 185 times (5000 / 27), and the
  // fixed seed keeps the outcome the same from run to run.
  for (int i = 0; i < 5000; ++i) {
    const QuizQuestion question = drawQuestion(table, random);
    positions.insert(question.correctPosition);
    directions.insert(question.direction);
    for (std::size_t k = 0; k < 5; ++k) {
      rowsAt[k].insert(question.candidates[k]);
    }
  }
  EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(directions.size(), 2u);
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE("option " + std::to_string(k + 1));
    // 27 different whole numbers with 0 as the smallest and 26 as the largest can only be the rows
    // 0 to 26, with none left out.
    EXPECT_EQ(rowsAt[k].size(), 27u);
    EXPECT_EQ(*rowsAt[k].begin(), 0u);
    EXPECT_EQ(*rowsAt[k].rbegin(), 26u);
  }
}

TEST(QuestionSides, CodeToMeaningAsksTheCodeAndOffersMeanings) {
  const QCodeEntry entry{"QRV", "Ste pripraveny?\tSom pripraveny."};
  EXPECT_EQ(askedText(entry, QuizDirection::CodeToMeaning), "QRV");
  EXPECT_EQ(optionText(entry, QuizDirection::CodeToMeaning), "Ste pripraveny?\tSom pripraveny.");
  EXPECT_EQ(askedText(entry, QuizDirection::MeaningToCode), "Ste pripraveny?\tSom pripraveny.");
  EXPECT_EQ(optionText(entry, QuizDirection::MeaningToCode), "QRV");
}

TEST(PrintQuestion, WritesTheQuestionAndFiveOptionsByteForByte) {
  static const struct {
    const char* name;
    // The last number repeats the row at the right position: in the first case option 2 holds row
    // 12, so the right row is 12.
    QuizQuestion question;
    const char* expected;
  } kCases[] = {
      // The same text at two positions is printed at both.
      {"code to meaning",
       {2, QuizDirection::CodeToMeaning, {4, 12, 10, 12, 16}, 12},
       "Otazka> QRV\n"
       "1. Ste ruseny inymi stanicami?\tSom ruseny inymi stanicami.\n"
       "2. Ste pripraveny?\tSom pripraveny.\n"
       "3. Mam prestat vysielat?\tPrestante vysielat.\n"
       "4. Ste pripraveny?\tSom pripraveny.\n"
       "5. Mozete mi potvrdit prijem?\tPotvrdzujem prijem.\n"},
      // A meaning with its tab as the question; both QSO rows and the table's ends as options.
      {"meaning to code",
       {5, QuizDirection::MeaningToCode, {0, 17, 18, 26, 1}, 1},
       "Otazka> Aka je vzdialenost medzi nasimi stanicami?\tVzdialenost medzi nasimi stanicami "
       "je ... km.\n"
       "1. QRA\n"
       "2. QSO\n"
       "3. QSO\n"
       "4. QZF\n"
       "5. QRB\n"},
      {"the meaning without a tab",
       {3, QuizDirection::MeaningToCode, {18, 18, 18, 18, 18}, 18},
       "Otazka> Oznacenie radioamaterskeho spojenia\n"
       "1. QSO\n"
       "2. QSO\n"
       "3. QSO\n"
       "4. QSO\n"
       "5. QSO\n"},
  };
  const QCodeTable table = buildQCodeTable();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Text already in the string must survive, which shows that printQuestion appends and does not
    // replace.
    std::string text = "before\n";
    printQuestion(text, table, c.question);
    EXPECT_EQ(text, std::string("before\n") + c.expected);
  }
}

}  // namespace
