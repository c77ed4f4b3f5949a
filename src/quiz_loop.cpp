#include "quiz_loop.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

#include "quiz_question.h"

namespace {

// Tallies are 64-bit so that no run, however long, can overflow them.
using Tally = long long;

void printOpeningLines(std::ostream& out) {
  out << "PROGRAM Velkorin\n"
      << "Odpovedaj cislom 1-5 alebo ukonci 0 \n"
      << '\n';
}

// Converts like atoi: an optional sign, then the leading decimal digits; whatever follows
// is ignored, and no digit after the sign gives 0. A number outside the range of int gives
// the nearest end of that range, so it can neither end the quiz nor name an option.
int answerValue(const std::string& token) {
  constexpr long long kMax = std::numeric_limits<int>::max();
  constexpr long long kMin = std::numeric_limits<int>::min();
  std::size_t pos = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    pos = 1;
  }
  long long magnitude = 0;  // kept at most one past kMax, so it never overflows
  for (; pos < token.size() && token[pos] >= '0' && token[pos] <= '9'; ++pos) {
    magnitude = std::min(magnitude * 10 + (token[pos] - '0'), kMax + 1);
  }
  return static_cast<int>(negative ? std::max(-magnitude, kMin) : std::min(magnitude, kMax));
}

// Writes the prompt, flushes so it is seen before the wait, and reads one token into
// answerText. Returns its value, or 0 when input has ended or failed, which ends the quiz.
int readAnswer(std::istream& in, std::ostream& out, std::string& answerText) {
  out << '>' << std::flush;
  if (!(in >> answerText)) {
    return 0;
  }
  return answerValue(answerText);
}

// Counts answer, which is not 0, as right or wrong by its position alone and says which.
void judgeAnswer(std::ostream& out, const QCodeTable& table, const QuizQuestion& question,
                 int answer, Tally& okCount, Tally& wrongCount) {
  if (answer == question.correctPosition) {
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

}  // namespace

int runQuiz(const QCodeTable& table, std::istream& in, std::ostream& out) {
  Tally okCount = 0;
  Tally wrongCount = 0;
  std::string answerText;
  printOpeningLines(out);
  for (;;) {
    const QuizQuestion question = drawQuestion(table);
    printQuestion(out, table, question);
    const int answer = readAnswer(in, out, answerText);
    if (answer == 0) {
      break;
    }
    judgeAnswer(out, table, question, answer, okCount, wrongCount);
    printScoreLine(out, okCount, wrongCount);
  }
  printResults(out, okCount, wrongCount);
  out.flush();
  return 0;
}
