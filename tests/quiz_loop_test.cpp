#include "quiz_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"
#include "quiz_question.h"

namespace {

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

// Three questions and the six lines and the prompt that each must show, written out.
// QRQ asked, with QRO QRP QRQ QRS QRU offered; only 3 is right.
const QuizQuestion kQrq = question(3, kCode, {6, 7, 8, 9, 11});
const char* const kQrqAsked =
    "Otazka> QRQ\n"
    "1. Mam (mozete) zvysit vysielaci vykon?\tZvyste vysielaci vykon.\n"
    "2. Mam (mozete) znizit vysielaci vykon?\tZnizte vysielaci vykon.\n"
    "3. Mam (mozete) vysielat rychlejsie?\tVysielajte rychlejsie.\n"
    "4. Mam (mozem) vysielat pomalsie?\tVysielajte pomalsie.\n"
    "5. Mate pre mna nieco?\tNemam pre vas nic.\n"
    ">";
// What a wrong answer to it writes.
const char* const kQrqWrong =
    "ZLE !, Spravne je: Mam (mozete) vysielat rychlejsie?\tVysielajte rychlejsie.\n";
// QRV asked, and offered at 1 and 4: both are right.
const QuizQuestion kQrvTwice = question(4, kCode, {12, 4, 10, 12, 16});
const char* const kQrvTwiceAsked =
    "Otazka> QRV\n"
    "1. Ste pripraveny?\tSom pripraveny.\n"
    "2. Ste ruseny inymi stanicami?\tSom ruseny inymi stanicami.\n"
    "3. Mam prestat vysielat?\tPrestante vysielat.\n"
    "4. Ste pripraveny?\tSom pripraveny.\n"
    "5. Mozete mi potvrdit prijem?\tPotvrdzujem prijem.\n"
    ">";
// The first QSO row's meaning asked; both QSO rows offered, at 1 and 3: both are right.
const QuizQuestion kQsoBoth = question(1, kMeaning, {17, 4, 18, 12, 26});
const char* const kQsoBothAsked =
    "Otazka> Mozete pracovat s ... ?\tMozem pracovat s ...\n"
    "1. QSO\n"
    "2. QRM\n"
    "3. QSO\n"
    "4. QRV\n"
    "5. QZF\n"
    ">";

const std::string kOpening = "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n";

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
  EXPECT_EQ(runQuiz(table(), source, {in, out, err, nullptr, describeLastFailure}), 0);
  EXPECT_EQ(err.str(), "");
  return buffer.text;
}

// Whole runs, each showing one behaviour, compared byte for byte with what is written out.
TEST(QuizLoop, WritesTheWholeDialogueByteForByte) {
  const struct {
    const char* name;
    std::vector<QuizQuestion> questions;
    std::string input;
    std::string transcript;
  } kCases[] = {
      {"right, then wrong naming the meaning with its tab, ended by 0",
       {kQrq, kQrvTwice, kQsoBoth},
       "3\n2\n0\n",
       kOpening + kQrqAsked + "Spravne !\nOK: 1  ZLE: 0\n\n\n" + kQrvTwiceAsked +
           "ZLE !, Spravne je: Ste pripraveny?\tSom pripraveny.\nOK: 1  ZLE: 1\n\n\n" +
           kQsoBothAsked + "Vysledky:\nOK  1\nZLE 1\n"},
      {"either QSO row is right, a wrong answer names the code, blank lines skipped, two "
       "answers on a line, ended by a letter",
       {kQsoBoth},
       "\n\n  3\t5\n\nx\n",
       kOpening + kQsoBothAsked + "Spravne !\nOK: 1  ZLE: 0\n\n\n" + kQsoBothAsked +
           "ZLE !, Spravne je: QSO\nOK: 1  ZLE: 1\n\n\n" + kQsoBothAsked +
           "Vysledky:\nOK  1\nZLE 1\n"},
      {"the right text twice is right at both numbers; 3x counts as 3; ended by end of input",
       {kQrvTwice, kQrvTwice, kQrq},
       "1 4\n3x",
       kOpening + kQrvTwiceAsked + "Spravne !\nOK: 1  ZLE: 0\n\n\n" + kQrvTwiceAsked +
           "Spravne !\nOK: 2  ZLE: 0\n\n\n" + kQrqAsked + "Spravne !\nOK: 3  ZLE: 0\n\n\n" +
           kQrqAsked + "Vysledky:\nOK  3\nZLE 0\n"},
      {"numbers that name no option are wrong and show the right text",
       {kQrq},
       "6 -1 2147483648 0",
       kOpening + kQrqAsked + kQrqWrong + "OK: 0  ZLE: 1\n\n\n" + kQrqAsked + kQrqWrong +
           "OK: 0  ZLE: 2\n\n\n" + kQrqAsked + kQrqWrong + "OK: 0  ZLE: 3\n\n\n" + kQrqAsked +
           "Vysledky:\nOK  0\nZLE 3\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(scripted(c.questions), c.input), c.transcript);
  }
}

TEST(QuizLoop, EndsAtTheFirstPromptOnZeroNonNumbersAndEndOfInput) {
  const char* const kInputs[] = {"0\n",   "0",   "",    "\n \n\t\n", "00\n", "-0\n",  "+0\n",
                                 "abc\n", "?\n", "-\n", "+x1\n",     "x3\n", "- 3\n", "0x3\n"};
  const std::string expected = kOpening + kQrqAsked + "Vysledky:\nOK  0\nZLE 0\n";
  for (const char* input : kInputs) {
    EXPECT_EQ(run(scripted({kQrq}), input), expected) << "input \"" << input << '"';
  }
}

// The verdict written after the first prompt of a run on input.
std::string firstVerdict(const QuizQuestion& asked, const std::string& input) {
  const std::string text = run(scripted({asked}), input);
  const std::size_t verdict = text.find("\n>") + 2;
  return text.substr(verdict, text.find('\n', verdict) - verdict);
}

TEST(QuizLoop, RightIsEveryOptionThatShowsTheAskedCode) {
  // Rows: 0 QRA, 5 QRN, 10 QRT, 15 QSB, 20 QSV, 12 QRV, 4 QRM, 16 QSL, 17 and 18 QSO, 3 QRL,
  // 9 QRS, 26 QZF. The right numbers are written out by hand.
  static const struct {
    const char* name;
    QuizQuestion question;
    std::vector<int> right;
  } kCases[] = {
      {"five different rows, code asked", question(2, kCode, {0, 5, 10, 15, 20}), {2}},
      {"five different rows, meaning asked", question(5, kMeaning, {0, 5, 10, 15, 20}), {5}},
      {"the asked row twice, meaning asked", question(1, kMeaning, {12, 4, 10, 12, 16}), {1, 4}},
      {"both QSO rows, code asked", question(1, kCode, {17, 3, 18, 9, 26}), {1, 3}},
      {"the QSO without a tab asked", question(3, kMeaning, {17, 3, 18, 9, 26}), {1, 3}},
      {"all five the same", question(5, kCode, {26, 26, 26, 26, 26}), {1, 2, 3, 4, 5}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string named(optionText(table()[c.question.correctIndex], c.question.direction));
    for (const int answer : {1, 2, 3, 4, 5, 6, -1}) {
      const bool right = std::count(c.right.begin(), c.right.end(), answer) > 0;
      EXPECT_EQ(firstVerdict(c.question, std::to_string(answer) + " 0"),
                right ? "Spravne !" : "ZLE !, Spravne je: " + named)
          << "answer " << answer;
    }
  }
}

TEST(QuizLoop, AsksItsSourceOnceForEveryQuestion) {
  int calls = 0;
  const QuestionSource counting = [&calls] {
    ++calls;
    return kQrq;
  };
  for (const auto& [input, questions] : {std::pair<const char*, int>{"", 1}, {"1 2 3 0", 4}}) {
    calls = 0;
    run(counting, input);
    EXPECT_EQ(calls, questions) << "input \"" << input << '"';
  }
}

TEST(QuizLoop, LongRunCountsEveryAnswerAndTheResultsRepeatTheLastScore) {
  std::string input;
  int right = 0;
  constexpr int kAnswers = 2000;
  for (int i = 0; i < kAnswers; ++i) {
    const int answer = i % 8 - 1 == 0 ? 7 : i % 8 - 1;  // -1 and 1 to 7; only 3 is right
    right += answer == 3 ? 1 : 0;
    input += std::to_string(answer) + (i % 3 == 0 ? "\n" : " ");
  }
  const std::string output = run(scripted({kQrq}), input + "0\n");
  const std::string ok = std::to_string(right);
  const std::string wrong = std::to_string(kAnswers - right);
  const std::string tail = "OK: " + ok + "  ZLE: " + wrong + "\n\n\n" + kQrqAsked +
                           "Vysledky:\nOK  " + ok + "\nZLE " + wrong + "\n";
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
  std::size_t asked = 0;
  for (std::size_t at = output.find("Otazka> "); at != std::string::npos;
       at = output.find("Otazka> ", at + 1)) {
    ++asked;
  }
  EXPECT_EQ(asked, std::size_t{kAnswers + 1});
}

// Holds what is written until it is flushed, as a pipe or a terminal would show it.
class ShownOutput : public std::streambuf {
 public:
  std::string shown;

 protected:
  int_type overflow(int_type c) override {
    pending_.push_back(traits_type::to_char_type(c));
    return c;
  }
  int sync() override {
    shown += pending_;
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
};

// Gives the bytes of text, then reports the end of input or, with a reason, a failed read;
// keeps what the output had shown at each wait for input.
class ScriptedInput : public std::streambuf {
 public:
  ScriptedInput(std::string text, const char* failure = nullptr)
      : text_(std::move(text)), failure_(failure) {}
  const ShownOutput* output = nullptr;
  std::vector<std::string> shownAtWaits;
  // The reason given, once the read past the text has failed; nullptr until then.
  const char* failure() const { return failed_ ? failure_ : nullptr; }

 protected:
  int_type underflow() override {
    if (output != nullptr) {
      shownAtWaits.push_back(output->shown);
    }
    if (next_ < text_.size()) {
      byte_ = text_[next_++];
      setg(&byte_, &byte_, &byte_ + 1);
      return traits_type::to_int_type(byte_);
    }
    failed_ = failure_ != nullptr;
    return traits_type::eof();
  }

 private:
  std::string text_;
  const char* failure_;
  std::size_t next_ = 0;
  char byte_ = 0;
  bool failed_ = false;
};

TEST(QuizLoop, ShowsThePromptBeforeEachWaitAndTheScoreBeforeTheNextDraw) {
  ShownOutput shownOutput;
  std::ostream out(&shownOutput);
  ScriptedInput input("3 0");
  input.output = &shownOutput;
  std::istream in(&input);
  std::ostringstream err;
  std::vector<std::string> shownAtDraws;
  const QuestionSource source = [&] {
    shownAtDraws.push_back(shownOutput.shown);
    return kQrq;
  };
  EXPECT_EQ(runQuiz(table(), source, {in, out, err, nullptr, describeLastFailure}), 0);
  const std::string firstAsked = kOpening + kQrqAsked;
  const std::string scored = firstAsked + "Spravne !\nOK: 1  ZLE: 0\n\n\n";
  EXPECT_EQ(shownAtDraws, (std::vector<std::string>{"", scored}));
  ASSERT_FALSE(input.shownAtWaits.empty());
  EXPECT_EQ(input.shownAtWaits.front(), firstAsked);
  EXPECT_EQ(input.shownAtWaits.back(), scored + kQrqAsked);
  EXPECT_EQ(shownOutput.shown, scored + kQrqAsked + "Vysledky:\nOK  1\nZLE 0\n");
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

TEST(QuizLoop, AFailedWriteStopsTheQuizAtOnce) {
  const std::string firstAsked = kOpening + kQrqAsked;
  const std::string firstScored = firstAsked + kQrqWrong + "OK: 0  ZLE: 1\n\n\n";
  const std::string whole = firstScored + kQrqAsked + "Spravne !\nOK: 1  ZLE: 1\n\n\n" + kQrqAsked +
                            "Vysledky:\nOK  1\nZLE 1\n";
  const std::string noSpace = std::string("velkorin: write error: ") + std::strerror(ENOSPC) + "\n";
  static constexpr std::size_t kAll = std::size_t{1} << 20;
  // The output fails at the flush after so many good ones, or after so many bytes. The
  // dialogue flushes at each prompt, at the two empty lines after each score line, and at
  // the end.
  const struct {
    const char* name;
    int goodFlushes;
    std::size_t goodBytes;
    int error;
    std::string written;
    std::string unread;
    std::string err;
  } kCases[] = {
      {"at the first prompt", 0, kAll, ENOSPC, firstAsked, "1 3 0", noSpace},
      {"at the second empty line after a score line", 2, kAll, ENOSPC, firstScored, " 3 0",
       noSpace},
      {"at the flush after the results", 7, kAll, ENOSPC, whole, "", noSpace},
      {"in a write before the first flush", 100, kOpening.size() + 3, EFBIG, kOpening + "Ota",
       "1 3 0", std::string("velkorin: write error: ") + std::strerror(EFBIG) + "\n"},
      {"with no reason given", 0, kAll, 0, firstAsked, "1 3 0", "velkorin: write error\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::istringstream in("1 3 0");
    FailingOutput buffer(c.goodFlushes, c.goodBytes, c.error);
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(runQuiz(table(), scripted({kQrq}), {in, out, err, nullptr, describeLastFailure}), 1);
    EXPECT_EQ(buffer.text, c.written);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.unread)
        << "answers read after the failure";
  }
}

TEST(QuizLoop, AFailedReadEndsTheQuizWithTheResultsAndOneLine) {
  const std::string none = kOpening + kQrqAsked + "Vysledky:\nOK  0\nZLE 0\n";
  const std::string two = kOpening + kQrqAsked + "Spravne !\nOK: 1  ZLE: 0\n\n\n" + kQrqAsked +
                          kQrqWrong + "OK: 1  ZLE: 1\n\n\n" + kQrqAsked +
                          "Vysledky:\nOK  1\nZLE 1\n";
  const struct {
    const char* name;
    const char* input;
    const char* reason;
    std::string written;
    std::string err;
  } kCases[] = {
      {"before any answer", "", "Input/output error", none,
       "velkorin: read error: Input/output error\n"},
      {"after answers", "3 1\n", "Input/output error", two,
       "velkorin: read error: Input/output error\n"},
      {"inside a word, which is not judged", "3 1\n3", "Input/output error", two,
       "velkorin: read error: Input/output error\n"},
      {"with no reason given", "", "", none, "velkorin: read error\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedInput input(c.input, c.reason);
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    const auto readFailure = [&input] { return input.failure(); };
    EXPECT_EQ(runQuiz(table(), scripted({kQrq}), {in, out, err, readFailure, describeLastFailure}),
              1);
    EXPECT_EQ(out.str(), c.written);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(QuizLoop, AWriteFailingAfterAFailedReadAddsNoSecondLine) {
  ScriptedInput input("", "Input/output error");
  std::istream in(&input);
  FailingOutput buffer(1, std::size_t{1} << 20, ENOSPC);  // the flush after the results fails
  std::ostream out(&buffer);
  std::ostringstream err;
  const auto readFailure = [&input] { return input.failure(); };
  EXPECT_EQ(runQuiz(table(), scripted({kQrq}), {in, out, err, readFailure, describeLastFailure}),
            1);
  EXPECT_EQ(err.str(), "velkorin: read error: Input/output error\n");
}

}  // namespace
