#include "quiz_loop.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

#include "quiz_question.h"

namespace {

// The two tallies; 64-bit, so that no run, however long, can overflow them.
struct Score {
  long long ok = 0;
  long long wrong = 0;
};

using Traits = std::istream::traits_type;

void printOpeningLines(std::ostream& out) {
  out << "PROGRAM Velkorin\n"
      << "Odpovedaj cislom 1-5 alebo ukonci 0 \n"
      << '\n';
}

// Space, tab, line feed, vertical tab, form feed and carriage return end a word.
bool isSeparator(Traits::int_type c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(Traits::int_type c) { return c >= '0' && c <= '9'; }

// Takes the character at hand and returns the one after it, still in the input.
Traits::int_type takeAndPeek(std::istream& in) {
  in.get();
  return in.peek();
}

// Reads one word and converts it like atoi: an optional sign, then the leading decimal
// digits; the rest of the word is read past and dropped, so a word of any length costs no
// memory, and no digit after the sign gives 0. A number outside the range of int gives the
// nearest end of that range, so it can neither end the quiz nor name an option. The
// separator after the word stays in the input. Returns 0 when input ends or fails before a
// word, which ends the quiz.
int readWordValue(std::istream& in) {
  Traits::int_type c = in.peek();
  while (isSeparator(c)) {
    c = takeAndPeek(in);
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = takeAndPeek(in);
  }
  constexpr long long kMax = std::numeric_limits<int>::max();
  constexpr long long kMin = std::numeric_limits<int>::min();
  long long magnitude = 0;  // kept at most one past kMax, so it never overflows
  for (; isDigit(c); c = takeAndPeek(in)) {
    magnitude = std::min(magnitude * 10 + (c - '0'), kMax + 1);
  }
  while (!Traits::eq_int_type(c, Traits::eof()) && !isSeparator(c)) {
    c = takeAndPeek(in);
  }
  return static_cast<int>(negative ? std::max(-magnitude, kMin) : std::min(magnitude, kMax));
}

// Writes the prompt and flushes it, so that it is seen during the wait; then reads one answer.
// Reads nothing, and returns 0, when the prompt could not be written.
int readAnswer(std::istream& in, std::ostream& out) {
  out << '>' << std::flush;
  return out ? readWordValue(in) : 0;
}

// Returns whether answer names an option whose row carries the asked row's code: a right
// text offered twice is right at both numbers, and either "QSO" row answers for the other.
bool isRight(const QCodeTable& table, const QuizQuestion& question, int answer) {
  if (answer < 1 || answer > kOptionCount) {
    return false;
  }
  const std::size_t chosen = question.candidates[static_cast<std::size_t>(answer - 1)];
  return table[chosen].code == table[question.correctIndex].code;
}

// Counts answer, which is not 0, as right or wrong and says which.
void judgeAnswer(std::ostream& out, const QCodeTable& table, const QuizQuestion& question,
                 int answer, Score& score) {
  if (isRight(table, question, answer)) {
    ++score.ok;
    out << "Spravne !\n";
  } else {
    ++score.wrong;
    out << "ZLE !, Spravne je: " << optionText(table[question.correctIndex], question.direction)
        << '\n';
  }
}

void printScoreLine(std::ostream& out, const Score& score) {
  out << "OK: " << score.ok << "  ZLE: " << score.wrong << '\n';
  // Two empty lines, each flushed: the score is on screen before the next question is drawn.
  out << std::endl << std::endl;
}

void printResults(std::ostream& out, const Score& score) {
  out << "Vysledky:\n"
      << "OK  " << score.ok << '\n'
      << "ZLE " << score.wrong << '\n';
}

const char* failureText(Failure failure) {
  switch (failure) {
    case Failure::ReadError:
      return "read error";
    case Failure::WriteError:
      return "write error";
    case Failure::MemoryExhausted:
      return "memory exhausted";
  }
  return "failure";
}

// The longest reason kept for a failure; the system's own texts are far shorter.
constexpr std::size_t kReasonSize = 200;

}  // namespace

void reportFailure(std::ostream& err, Failure failure, const char* reason) {
  // Formed in place, so that reporting cannot fail for memory, and written in one call, so
  // that the line cannot interleave with another writer's.
  char line[sizeof "velkorin: memory exhausted: " + kReasonSize];
  std::size_t length = 0;
  const auto append = [&line, &length](const char* text) {
    const std::size_t n = std::min(std::strlen(text), sizeof line - 1 - length);
    std::copy_n(text, n, line + length);
    length += n;
  };
  append("velkorin: ");
  append(failureText(failure));
  if (reason[0] != '\0') {
    append(": ");
    append(reason);
  }
  line[length++] = '\n';
  err.write(line, static_cast<std::streamsize>(length));
  err.flush();
}

void reportLastFailure(std::ostream& err, Failure failure, FailureDescriber describeFailure) {
  char reason[kReasonSize];
  describeFailure(reason, sizeof reason);
  reportFailure(err, failure, reason);
}

QuestionSource drawingFrom(const QCodeTable& table) {
  return [&table] { return drawQuestion(table); };
}

void printEnterPrompt(std::ostream& out) { out << "Stlac Enter pre ukoncenie" << std::endl; }

int runQuiz(const QCodeTable& table, const QuestionSource& nextQuestion,
            const QuizStreams& streams) {
  std::istream& in = streams.in;
  std::ostream& out = streams.out;
  Score score;
  printOpeningLines(out);
  for (;;) {
    const QuizQuestion question = nextQuestion();
    printQuestion(out, table, question);
    const int answer = readAnswer(in, out);  // 0 too when out has failed
    if (answer == 0) {
      break;
    }
    judgeAnswer(out, table, question, answer, score);
    printScoreLine(out, score);
  }
  // Taken at once, before the writes below can change it.
  const bool readFailed = in.bad();
  char readReason[kReasonSize] = "";
  if (readFailed) {
    streams.describeFailure(readReason, sizeof readReason);
  }
  if (out) {
    printResults(out, score);
    out.flush();
  }
  if (!out) {
    reportLastFailure(streams.err, Failure::WriteError, streams.describeFailure);
    return 1;
  }
  if (readFailed) {
    reportFailure(streams.err, Failure::ReadError, readReason);
    return 1;
  }
  return 0;
}
