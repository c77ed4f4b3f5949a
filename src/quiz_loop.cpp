#include "quiz_loop.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

#include "platform.h"
#include "quiz_question.h"

namespace {

// Tallies are 64-bit so that no run, however long, can overflow them.
using Tally = long long;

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
Traits::int_type next(std::istream& in) {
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
    c = next(in);
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = next(in);
  }
  constexpr long long kMax = std::numeric_limits<int>::max();
  constexpr long long kMin = std::numeric_limits<int>::min();
  long long magnitude = 0;  // kept at most one past kMax, so it never overflows
  for (; isDigit(c); c = next(in)) {
    magnitude = std::min(magnitude * 10 + (c - '0'), kMax + 1);
  }
  while (!Traits::eq_int_type(c, Traits::eof()) && !isSeparator(c)) {
    c = next(in);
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
                 int answer, Tally& okCount, Tally& wrongCount) {
  if (isRight(table, question, answer)) {
    ++okCount;
    out << "Spravne !\n";
  } else {
    ++wrongCount;
    out << "ZLE !, Spravne je: " << optionText(table[question.correctIndex], question.direction)
        << '\n';
  }
}

void printScoreLine(std::ostream& out, Tally okCount, Tally wrongCount) {
  out << "OK: " << okCount << "  ZLE: " << wrongCount << '\n' << std::endl << std::endl;
}

void printResults(std::ostream& out, Tally okCount, Tally wrongCount) {
  out << "Vysledky:\n"
      << "OK  " << okCount << '\n'
      << "ZLE " << wrongCount << '\n';
}

// The longest reason kept for a failure; the system's own texts are far shorter.
constexpr std::size_t kReasonSize = 200;

}  // namespace

void reportFailure(std::ostream& err, const char* what, const char* reason) {
  // Formed in place, so that reporting cannot fail for memory, and written in one call, so
  // that the line cannot interleave with another writer's.
  char line[sizeof "velkorin: " + 40 + sizeof ": " + kReasonSize];
  std::size_t length = 0;
  const auto append = [&line, &length](const char* text) {
    const std::size_t n = std::min(std::strlen(text), sizeof line - 1 - length);
    std::copy_n(text, n, line + length);
    length += n;
  };
  append("velkorin: ");
  append(what);
  if (reason[0] != '\0') {
    append(": ");
    append(reason);
  }
  line[length++] = '\n';
  err.write(line, static_cast<std::streamsize>(length));
  err.flush();
}

void printEnterPrompt(std::ostream& out) { out << "Stlac Enter pre ukoncenie" << std::endl; }

int runQuiz(const QCodeTable& table, std::istream& in, std::ostream& out, std::ostream& err) {
  Tally okCount = 0;
  Tally wrongCount = 0;
  printOpeningLines(out);
  for (;;) {
    const QuizQuestion question = drawQuestion(table);
    printQuestion(out, table, question);
    const int answer = readAnswer(in, out);
    if (!out || answer == 0) {
      break;
    }
    judgeAnswer(out, table, question, answer, okCount, wrongCount);
    printScoreLine(out, okCount, wrongCount);
    if (!out) {
      break;
    }
  }
  // Taken at once, before the writes below can change it.
  const bool readFailed = in.bad();
  char readReason[kReasonSize] = "";
  if (readFailed) {
    describeLastFailure(readReason, sizeof readReason);
  }
  if (out) {
    printResults(out, okCount, wrongCount);
    out.flush();
  }
  if (!out) {
    char writeReason[kReasonSize];
    describeLastFailure(writeReason, sizeof writeReason);
    reportFailure(err, "write error", writeReason);
    return 1;
  }
  if (readFailed) {
    reportFailure(err, "read error", readReason);
    return 1;
  }
  return 0;
}
