#include "quiz_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"
#include "quiz_question.h"

namespace {

const std::string kOpening = "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n";

const QCodeTable& table() {
  static const QCodeTable kTable = buildQCodeTable();
  return kTable;
}

constexpr QuizDirection kCode = QuizDirection::CodeToMeaning;     // a code asked
constexpr QuizDirection kMeaning = QuizDirection::MeaningToCode;  // a meaning asked

// A question written out: the right option number, the side asked, the rows of options 1-5.
QuizQuestion question(int correctPosition, QuizDirection direction,
                      const std::array<std::size_t, kOptionCount>& rows) {
  return {correctPosition, direction, rows, rows[static_cast<std::size_t>(correctPosition - 1)]};
}

// Asks questions in turn, and the last of them again once they run out.
QuestionSource scripted(std::vector<QuizQuestion> questions) {
  return [questions = std::move(questions), next = std::size_t{0}]() mutable {
    return questions[std::min(next++, questions.size() - 1)];
  };
}

// The questions that drawing from the table asks after std::srand(seed), in order.
std::vector<QuizQuestion> questionsFor(unsigned seed, std::size_t count) {
  std::srand(seed);
  std::vector<QuizQuestion> questions;
  for (std::size_t i = 0; i < count; ++i) {
    questions.push_back(drawQuestion(table()));
  }
  return questions;
}

// Draws from the table, as the program does, after std::srand(seed).
QuestionSource drawn(unsigned seed) {
  std::srand(seed);
  return drawingFrom(table());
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

std::string wrongLine(const QuizQuestion& q) {
  return "ZLE !, Spravne je: " + optionText(table()[q.correctIndex], q.direction) + "\n";
}

// Whether answer names an option that shows the asked row's code, on either side.
bool isRight(const QuizQuestion& q, int answer) {
  return answer >= 1 && answer <= 5 &&
         table()[q.candidates[static_cast<std::size_t>(answer - 1)]].code ==
             table()[q.correctIndex].code;
}

// The whole transcript of a run that asks questions in turn, whose answers convert to
// answers (none of them 0), and which then ends at the next question, by the answer 0 or by
// the end of input.
std::string transcript(const std::vector<QuizQuestion>& questions,
                       const std::vector<int>& answers) {
  std::string text = kOpening;
  long long ok = 0;
  long long wrong = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const QuizQuestion& q = questions[i];
    text += asked(q);
    if (isRight(q, answers[i])) {
      ++ok;
      text += "Spravne !\n";
    } else {
      ++wrong;
      text += wrongLine(q);
    }
    text += score(ok, wrong);
  }
  return text + asked(questions[answers.size()]) + results(ok, wrong);
}

// The transcript of a run seeded with seed, as transcript above.
std::string transcript(unsigned seed, const std::vector<int>& answers) {
  return transcript(questionsFor(seed, answers.size() + 1), answers);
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

// Runs the quiz in-process with questions from source; returns everything written, after
// checking that the run ended well: status 0 and nothing on the error stream.
std::string run(const QuestionSource& source, const std::string& input) {
  std::istringstream in(input);
  CappedBuffer buffer;
  std::ostream out(&buffer);
  std::ostringstream err;
  EXPECT_EQ(runQuiz(table(), source, {in, out, err, describeLastFailure}), 0);
  EXPECT_EQ(err.str(), "");
  return buffer.text;
}

TEST(QuizLoop, EndsAtTheFirstPromptOnZeroNonNumbersAndEndOfInput) {
  const char* const kInputs[] = {"0\n",   "0",   "",    "\n \n\t\n", "00\n", "-0\n",  "+0\n",
                                 "abc\n", "?\n", "-\n", "+x1\n",     "x3\n", "- 3\n", "0x3\n"};
  const QuizQuestion q = question(2, kCode, {4, 12, 10, 12, 16});
  const std::string expected = kOpening + asked(q) + "Vysledky:\nOK  0\nZLE 0\n";
  for (const char* input : kInputs) {
    EXPECT_EQ(run(scripted({q}), input), expected) << "input \"" << input << '"';
  }
}

TEST(QuizLoop, FirstRightAndFirstWrongAnswerScoreAndResults) {
  const std::vector<QuizQuestion> q = {question(3, kCode, {6, 7, 8, 9, 11}),
                                       question(1, kMeaning, {0, 26, 13, 2, 5})};
  EXPECT_EQ(run(scripted(q), "3\n0\n"), kOpening + asked(q[0]) + "Spravne !\nOK: 1  ZLE: 0\n\n\n" +
                                            asked(q[1]) + "Vysledky:\nOK  1\nZLE 0\n");
  EXPECT_EQ(run(scripted(q), "1\n0\n"),
            kOpening + asked(q[0]) + "ZLE !, Spravne je: " + table()[8].meaning +
                "\nOK: 0  ZLE: 1\n\n\n" + asked(q[1]) + "Vysledky:\nOK  0\nZLE 1\n");
}

TEST(QuizLoop, WrongMeaningToCodeAnswerNamesTheCode) {
  const std::vector<QuizQuestion> q = {question(5, kMeaning, {1, 2, 3, 4, 24}),
                                       question(2, kCode, {0, 1, 2, 3, 4})};
  EXPECT_EQ(run(scripted(q), "4 0"), kOpening + asked(q[0]) + "ZLE !, Spravne je: QTH" +
                                         "\nOK: 0  ZLE: 1\n\n\n" + asked(q[1]) +
                                         "Vysledky:\nOK  0\nZLE 1\n");
}

TEST(QuizLoop, ConvertsATokenByItsLeadingNumber) {
  // The right answer is option 3, and the other options show other codes, so only tokens
  // that convert to exactly 3 are right.
  const std::vector<QuizQuestion> q = {question(3, kCode, {6, 7, 8, 9, 11}),
                                       question(1, kCode, {0, 1, 2, 3, 4})};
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
    EXPECT_EQ(run(scripted(q), c.token + " 0"), transcript(q, {c.value}));
  }
}

TEST(QuizLoop, SkipsBlankLinesAndEverySeparatorBeforeAnAnswer) {
  const unsigned seed = 5;
  for (const char* input : {"\n\n   \n\t2\n0\n", "\v\f\r 2\r\n0\r\n", "2\t\t0"}) {
    SCOPED_TRACE(::testing::PrintToString(input));
    EXPECT_EQ(run(drawn(seed), input), transcript(seed, {2}));
  }
}

TEST(QuizLoop, SeveralTokensOnALineAnswerQuestionsInTurn) {
  const std::vector<QuizQuestion> q = {question(2, kCode, {0, 1, 2, 3, 4}),
                                       question(4, kMeaning, {5, 6, 7, 8, 9}),
                                       question(1, kCode, {10, 11, 12, 13, 14})};
  EXPECT_EQ(run(scripted(q), "2 4\n0\n"), kOpening + asked(q[0]) + "Spravne !\n" + score(1, 0) +
                                              asked(q[1]) + "Spravne !\n" + score(2, 0) +
                                              asked(q[2]) + results(2, 0));
}

TEST(QuizLoop, RightIsEveryOptionThatShowsTheAskedCode) {
  // Rows 12 QRV, 17 and 18 both QSO, 26 QZF; the right numbers are written out by hand.
  static const struct {
    const char* name;
    QuizQuestion question;
    std::set<int> right;
  } kCases[] = {
      {"five different rows, code asked", question(2, kCode, {0, 5, 10, 15, 20}), {2}},
      {"five different rows, meaning asked", question(2, kMeaning, {0, 5, 10, 15, 20}), {2}},
      {"the asked row twice, code asked", question(4, kCode, {12, 4, 10, 12, 16}), {1, 4}},
      {"the asked row twice, meaning asked", question(1, kMeaning, {12, 4, 10, 12, 16}), {1, 4}},
      {"both QSO rows, code asked", question(1, kCode, {17, 3, 18, 9, 26}), {1, 3}},
      {"both QSO rows, meaning asked", question(3, kMeaning, {17, 3, 18, 9, 26}), {1, 3}},
      {"all five the same, code asked", question(5, kCode, {26, 26, 26, 26, 26}), {1, 2, 3, 4, 5}},
      {"all five the same, meaning asked",
       question(2, kMeaning, {26, 26, 26, 26, 26}),
       {1, 2, 3, 4, 5}},
  };
  const QuizQuestion next = question(1, kCode, {0, 1, 2, 3, 4});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string rightRun =
        kOpening + asked(c.question) + "Spravne !\n" + score(1, 0) + asked(next) + results(1, 0);
    const std::string wrongRun = kOpening + asked(c.question) + wrongLine(c.question) +
                                 score(0, 1) + asked(next) + results(0, 1);
    for (const int answer : {1, 2, 3, 4, 5, 6, -1}) {
      EXPECT_EQ(run(scripted({c.question, next}), std::to_string(answer) + " 0"),
                c.right.count(answer) > 0 ? rightRun : wrongRun)
          << "answer " << answer;
    }
  }
}

TEST(QuizLoop, AsksItsSourceOnceForEveryQuestion) {
  int calls = 0;
  const QuestionSource counting = [&calls] {
    ++calls;
    return question(1, kCode, {0, 1, 2, 3, 4});
  };
  for (const auto& [input, questions] : {std::pair<const char*, int>{"", 1}, {"1 2 3 0", 4}}) {
    calls = 0;
    run(counting, input);
    EXPECT_EQ(calls, questions) << "input \"" << input << '"';
  }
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
    EXPECT_EQ(run(drawn(seed), c.input), transcript(seed, c.answers));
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
  const std::string output = run(drawn(seed), input + "0\n");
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

// Keeps what is written until it fails, with errno set to error: at the flush after
// goodFlushes good ones, or at the write of byte goodBytes + 1, and at every call after that.
class FailingOutput : public std::streambuf {
 public:
  FailingOutput(int goodFlushes, std::size_t goodBytes, int error)
      : goodFlushes_(goodFlushes), goodBytes_(goodBytes), error_(error) {}
  std::string text;

 protected:
  int sync() override {
    if (failed_ || goodFlushes_-- == 0) {
      return fail();
    }
    return 0;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t room = failed_ ? 0 : goodBytes_ - std::min(goodBytes_, text.size());
    const std::size_t taken = std::min(room, static_cast<std::size_t>(n));
    text.append(s, taken);
    if (taken < static_cast<std::size_t>(n)) {
      fail();
    }
    return static_cast<std::streamsize>(taken);
  }

 private:
  int fail() {
    failed_ = true;
    errno = error_;
    return -1;
  }
  int goodFlushes_;
  std::size_t goodBytes_;
  int error_;
  bool failed_ = false;
};

// The start of text up to where marker stands for the occurrence-th time, and extra bytes more.
std::string upTo(const std::string& text, const std::string& marker, int occurrence,
                 std::size_t extra) {
  std::size_t at = 0;
  for (int i = 0; i < occurrence; ++i) {
    at = text.find(marker, i == 0 ? 0 : at + 1);
  }
  return text.substr(0, at + extra);
}

TEST(QuizLoop, AFailedWriteStopsTheQuizAtOnce) {
  const unsigned seed = 31;
  const std::string input = "1 2 0";
  const std::vector<QuizQuestion> q = questionsFor(seed, 1);
  const std::string whole = transcript(seed, {1, 2});
  const std::string noSpace = std::string("velkorin: write error: ") + std::strerror(ENOSPC) + "\n";
  static constexpr std::size_t kAll = std::size_t{1} << 20;
  // Flushes: 1 the first prompt; 2 and 3 after the first score line; 4 the second prompt;
  // 5 and 6 after the second score line; 7 the third prompt; 8 after the results.
  const struct {
    const char* name;
    int goodFlushes;
    std::size_t goodBytes;
    int error;
    std::string written;
    std::string unread;
    std::string err;
  } kCases[] = {
      {"at the first flush", 0, kAll, ENOSPC, kOpening + asked(q[0]), "1 2 0", noSpace},
      {"at a flush after a score line", 4, kAll, ENOSPC, upTo(whole, "\n\n\n", 2, 2), " 0",
       noSpace},
      {"at the flush after the results", 7, kAll, ENOSPC, whole, "", noSpace},
      {"in a write before the first flush", 100, kOpening.size(), EFBIG, kOpening, "1 2 0",
       std::string("velkorin: write error: ") + std::strerror(EFBIG) + "\n"},
      {"with no reason given", 0, kAll, 0, kOpening + asked(q[0]), "1 2 0",
       "velkorin: write error\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(input);
    FailingOutput buffer(c.goodFlushes, c.goodBytes, c.error);
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(runQuiz(table(), drawn(seed), {in, out, err, describeLastFailure}), 1);
    EXPECT_EQ(buffer.text, c.written);
    EXPECT_EQ(err.str(), c.err);
    const std::string unread{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(unread, c.unread) << "answers read after the failure";
  }
}

// Gives the bytes of text, then fails to read with errno set to error.
class FailingInput : public std::streambuf {
 public:
  FailingInput(std::string text, int error) : text_(std::move(text)), error_(error) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    errno = error_;
    throw std::exception();
  }

 private:
  std::string text_;
  int error_;
};

TEST(QuizLoop, AFailedReadEndsTheQuizWithTheResultsAndIsReported) {
  const unsigned seed = 37;
  const std::string ioError = std::string("velkorin: read error: ") + std::strerror(EIO) + "\n";
  const struct {
    const char* name;
    const char* input;
    int error;
    std::vector<int> answers;
    std::string err;
  } kCases[] = {
      {"before any answer", "", EIO, {}, ioError},
      {"after answers", "4 1\n", EIO, {4, 1}, ioError},
      {"inside a word, which still counts", "4 1\n3", EIO, {4, 1, 3}, ioError},
      {"with no reason given", "2 ", 0, {2}, "velkorin: read error\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FailingInput buffer(c.input, c.error);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runQuiz(table(), drawn(seed), {in, out, err, describeLastFailure}), 1);
    EXPECT_EQ(out.str(), transcript(seed, c.answers));
    EXPECT_EQ(err.str(), c.err);
  }
}

// Counts the calls that write to it, and keeps what they wrote.
class CountingOutput : public std::streambuf {
 public:
  std::string text;
  int writes = 0;

 protected:
  int_type overflow(int_type c) override {
    ++writes;
    text.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    ++writes;
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }
};

TEST(ReportFailure, WritesItsWholeLineInOneCall) {
  const std::string longReason(1000, 'r');
  static const struct {
    Failure failure;
    const char* reason;
    std::string line;
  } kCases[] = {
      {Failure::WriteError, "No space left on device",
       "velkorin: write error: No space left on device\n"},
      {Failure::ReadError, "", "velkorin: read error\n"},
      {Failure::MemoryExhausted, "", "velkorin: memory exhausted\n"},
  };
  for (const auto& c : kCases) {
    CountingOutput buffer;
    std::ostream err(&buffer);
    reportFailure(err, c.failure, c.reason);
    EXPECT_EQ(buffer.text, c.line);
    EXPECT_EQ(buffer.writes, 1) << c.line;
  }
  // A reason too long for the line is cut, and the line still ends.
  CountingOutput buffer;
  std::ostream err(&buffer);
  reportFailure(err, Failure::WriteError, longReason.c_str());
  EXPECT_EQ(buffer.writes, 1);
  EXPECT_EQ(buffer.text.rfind("velkorin: write error: rrr", 0), 0U);
  EXPECT_EQ(buffer.text.back(), '\n');
  EXPECT_LT(buffer.text.size(), 300U);
}

TEST(PrintEnterPrompt, WritesItsLine) {
  std::ostringstream out;
  printEnterPrompt(out);
  EXPECT_EQ(out.str(), "Stlac Enter pre ukoncenie\n");
}

}  // namespace
