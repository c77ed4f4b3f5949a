#include "quiz_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "quiz_question.h"

namespace {

const std::string kOpening = "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n";

const QCodeTable& table() {
  static const QCodeTable kTable = buildQCodeTable();
  return kTable;
}

// The questions a run seeded with seed asks, in order: the draws never look at the answers.
std::vector<QuizQuestion> questionsFor(unsigned seed, std::size_t count) {
  std::srand(seed);
  std::vector<QuizQuestion> questions;
  for (std::size_t i = 0; i < count; ++i) {
    questions.push_back(drawQuestion(table()));
  }
  return questions;
}

// Returns the first seed whose first questions satisfy want.
unsigned seedWhere(std::size_t count,
                   const std::function<bool(const std::vector<QuizQuestion>&)>& want) {
  for (unsigned seed = 1; seed < 100000; ++seed) {
    if (want(questionsFor(seed, count))) {
      return seed;
    }
  }
  ADD_FAILURE() << "no seed below 100000 gives the questions wanted";
  return 0;
}

// A question's six lines and the prompt after them.
std::string asked(const QuizQuestion& question) {
  std::ostringstream out;
  printQuestion(out, table(), question);
  return out.str() + ">";
}

std::string score(long long ok, long long wrong) {
  return "OK: " + std::to_string(ok) + "  ZLE: " + std::to_string(wrong) + "\n\n\n";
}

std::string results(long long ok, long long wrong) {
  return "Vysledky:\nOK  " + std::to_string(ok) + "\nZLE " + std::to_string(wrong) + "\n";
}

// The whole transcript of a run seeded with seed whose answers convert to answers (none of
// them 0) and which then ends, by the answer 0 or by the end of input.
std::string transcript(unsigned seed, const std::vector<int>& answers) {
  const std::vector<QuizQuestion> questions = questionsFor(seed, answers.size() + 1);
  std::string text = kOpening;
  long long ok = 0;
  long long wrong = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const QuizQuestion& q = questions[i];
    text += asked(q);
    if (answers[i] == q.correctPosition) {
      ++ok;
      text += "Spravne !\n";
    } else {
      ++wrong;
      const QCodeEntry& right = table()[q.correctIndex];
      text += "ZLE !, Spravne je: " +
              (q.direction == QuizDirection::CodeToMeaning ? right.meaning : right.code) + "\n";
    }
    text += score(ok, wrong);
  }
  return text + asked(questions.back()) + results(ok, wrong);
}

// Keeps at most 256 MiB of what is written, so that a dialogue that never ends fails by the
// test's timeout instead of filling memory.
class CappedBuffer : public std::streambuf {
 public:
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()) || text.size() >= kCap) {
      return traits_type::eof();
    }
    text.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t room = kCap - std::min(kCap, text.size());
    const std::size_t taken = std::min(room, static_cast<std::size_t>(n));
    text.append(s, taken);
    return static_cast<std::streamsize>(taken);
  }

 private:
  static constexpr std::size_t kCap = std::size_t{256} << 20;
};

// Runs the quiz in-process with the generator seeded by seed; returns everything written.
std::string run(unsigned seed, const std::string& input) {
  std::srand(seed);
  std::istringstream in(input);
  CappedBuffer buffer;
  std::ostream out(&buffer);
  EXPECT_EQ(runQuiz(table(), in, out), 0);
  return buffer.text;
}

TEST(QuizLoop, EndsAtTheFirstPromptOnZeroNonNumbersAndEndOfInput) {
  const char* const kInputs[] = {"0\n",   "0",   "",    "\n \n\t\n", "00\n", "-0\n",  "+0\n",
                                 "abc\n", "?\n", "-\n", "+x1\n",     "x3\n", "- 3\n", "0x3\n"};
  const unsigned seed = 11;
  const std::string expected =
      kOpening + asked(questionsFor(seed, 1)[0]) + "Vysledky:\nOK  0\nZLE 0\n";
  for (const char* input : kInputs) {
    EXPECT_EQ(run(seed, input), expected) << "input \"" << input << '"';
  }
}

TEST(QuizLoop, FirstRightAndFirstWrongAnswerScoreAndResults) {
  const unsigned seed = seedWhere(1, [](const std::vector<QuizQuestion>& q) {
    return q[0].correctPosition == 3 && q[0].direction == QuizDirection::CodeToMeaning;
  });
  const std::vector<QuizQuestion> q = questionsFor(seed, 2);
  EXPECT_EQ(run(seed, "3\n0\n"), kOpening + asked(q[0]) + "Spravne !\nOK: 1  ZLE: 0\n\n\n" +
                                     asked(q[1]) + "Vysledky:\nOK  1\nZLE 0\n");
  EXPECT_EQ(run(seed, "1\n0\n"),
            kOpening + asked(q[0]) + "ZLE !, Spravne je: " + table()[q[0].correctIndex].meaning +
                "\nOK: 0  ZLE: 1\n\n\n" + asked(q[1]) + "Vysledky:\nOK  0\nZLE 1\n");
}

TEST(QuizLoop, WrongMeaningToCodeAnswerNamesTheCode) {
  const unsigned seed = seedWhere(1, [](const std::vector<QuizQuestion>& q) {
    return q[0].correctPosition == 5 && q[0].direction == QuizDirection::MeaningToCode;
  });
  const std::vector<QuizQuestion> q = questionsFor(seed, 2);
  EXPECT_EQ(run(seed, "4 0"),
            kOpening + asked(q[0]) + "ZLE !, Spravne je: " + table()[q[0].correctIndex].code +
                "\nOK: 0  ZLE: 1\n\n\n" + asked(q[1]) + "Vysledky:\nOK  0\nZLE 1\n");
}

TEST(QuizLoop, ConvertsATokenByItsLeadingNumber) {
  // The right answer is option 3, so only tokens that convert to exactly 3 are right.
  const unsigned seed =
      seedWhere(1, [](const std::vector<QuizQuestion>& q) { return q[0].correctPosition == 3; });
  static const struct {
    std::string token;
    int value;
  } kCases[] = {
      {"3", 3},
      {"3x", 3},
      {"3.9", 3},
      {"+3", 3},
      {"0003", 3},
      {std::string(1 << 20, '0') + "3", 3},
      {"1", 1},
      {"5", 5},
      {"6", 6},
      {"12", 12},
      {"-1", -1},
      {"-3", -3},
      {"2147483647", 2147483647},
      // Outside the range of int: wrong, never 0 and never an option number.
      {"2147483648", 2147483647},
      {"4294967296", 2147483647},
      {"4294967299", 2147483647},
      {"-4294967293", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {std::string(1 << 20, '9'), 2147483647},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("token " + c.token.substr(0, 24));
    EXPECT_EQ(run(seed, c.token + " 0"), transcript(seed, {c.value}));
  }
}

TEST(QuizLoop, SkipsBlankLinesAndEverySeparatorBeforeAnAnswer) {
  const unsigned seed = 5;
  for (const char* input : {"\n\n   \n\t2\n0\n", "\v\f\r 2\r\n0\r\n", "2\t\t0"}) {
    SCOPED_TRACE(::testing::PrintToString(input));
    EXPECT_EQ(run(seed, input), transcript(seed, {2}));
  }
}

TEST(QuizLoop, SeveralTokensOnALineAnswerQuestionsInTurn) {
  const unsigned seed = seedWhere(2, [](const std::vector<QuizQuestion>& q) {
    return q[0].correctPosition == 2 && q[1].correctPosition == 4;
  });
  const std::vector<QuizQuestion> q = questionsFor(seed, 3);
  EXPECT_EQ(run(seed, "2 4\n0\n"), kOpening + asked(q[0]) + "Spravne !\n" + score(1, 0) +
                                       asked(q[1]) + "Spravne !\n" + score(2, 0) + asked(q[2]) +
                                       results(2, 0));
}

TEST(QuizLoop, SameTextAtAnotherPositionIsWrong) {
  std::size_t other = 0;
  const unsigned seed = seedWhere(1, [&other](const std::vector<QuizQuestion>& q) {
    for (std::size_t k = 0; k < 5; ++k) {
      if (static_cast<int>(k) + 1 != q[0].correctPosition &&
          q[0].candidates[k] == q[0].correctIndex) {
        other = k + 1;
        return true;
      }
    }
    return false;
  });
  const std::string output = run(seed, std::to_string(other) + " 0");
  EXPECT_EQ(output, transcript(seed, {static_cast<int>(other)}));
  EXPECT_NE(output.find("OK: 0  ZLE: 1\n"), std::string::npos);
}

TEST(QuizLoop, EndOfInputAfterAnswersEndsTheQuizLikeZero) {
  static const struct {
    const char* input;
    std::vector<int> answers;
  } kCases[] = {
      {"4", {4}},
      {"1 2 3", {1, 2, 3}},
      {"5\n", {5}},
      {"-7\n\n  ", {-7}},
  };
  const unsigned seed = 23;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(run(seed, c.input), transcript(seed, c.answers));
  }
}

TEST(QuizLoop, LongRunCountsEveryAnswer) {
  std::vector<int> answers;
  std::string input;
  for (int i = 0; i < 2000; ++i) {
    answers.push_back(i % 7 - 1 == 0 ? 6 : i % 7 - 1);  // -1 and 1 to 6
    input += std::to_string(answers.back()) + (i % 3 == 0 ? "\n" : " ");
  }
  const unsigned seed = 99;
  const std::string output = run(seed, input + "0\n");
  EXPECT_EQ(output, transcript(seed, answers));
  // The results repeat the last score line.
  const std::size_t last = output.rfind("OK: ");
  const std::string lastScore = output.substr(last, output.find('\n', last) - last);
  const std::string tail = output.substr(output.rfind("Vysledky:"));
  const std::string ok = lastScore.substr(4, lastScore.find(' ', 4) - 4);
  const std::string wrong = lastScore.substr(lastScore.rfind(' ') + 1);
  EXPECT_EQ(tail, "Vysledky:\nOK  " + ok + "\nZLE " + wrong + "\n");
  EXPECT_EQ(std::stoi(ok) + std::stoi(wrong), 2000);
}

}  // namespace
