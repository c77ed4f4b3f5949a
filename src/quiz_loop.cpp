#include "quiz_loop.h"

#include <ostream>

#include "answer_word.h"

namespace {

// The two tallies; 64-bit, so that no run, however long, can overflow them.
struct Score {
  long long ok = 0;
  long long wrong = 0;
};

void printOpeningLines(std::ostream& out) {
  out << "PROGRAM Velkorin\n"
      << "Odpovedaj cislom 1-5 alebo ukonci 0 \n"
      << '\n';
}

// Writes the prompt and flushes it, so that it is seen during the wait; then reads one answer.
// Reads nothing, and returns 0, when the prompt could not be written.
int readAnswer(std::istream& in, std::ostream& out) {
  out << '>' << std::flush;
  return out ? readAnswerWord(in) : 0;
}

// Returns whether answer names an option whose row carries the asked row's code: a right
// text offered twice is right at both numbers, and either "QSO" row answers for the other.
bool isRight(const QCodeTable& table, const QuizQuestion& question, int answer) {
  if (answer < 1 || answer > kOptionCount) {
    return false;
  }
  return table[optionRow(question, answer)].code == table[question.correctIndex].code;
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

}  // namespace

int runQuiz(const QCodeTable& table, const QuestionSource& nextQuestion,
            const QuizStreams& streams) {
  std::istream& in = streams.in;
  std::ostream& out = streams.out;
  Score score;
  printOpeningLines(out);
  const char* readReason = nullptr;
  for (;;) {
    const QuizQuestion question = nextQuestion();
    printQuestion(out, table, question);
    const int answer = readAnswer(in, out);  // 0 too when out has failed
    readReason = streams.readFailure ? streams.readFailure() : nullptr;
    if (answer == 0 || readReason != nullptr) {
      break;
    }
    judgeAnswer(out, table, question, answer, score);
    printScoreLine(out, score);
  }
  if (out) {
    printResults(out, score);
    out.flush();
  }
  // One line, for the failure that came first: a read fails only while out is good.
  if (readReason != nullptr) {
    reportFailure(streams.err, Failure::ReadError, readReason);
    return 1;
  }
  if (!out) {
    reportLastFailure(streams.err, Failure::WriteError, streams.describeWriteFailure);
    return 1;
  }
  return 0;
}
