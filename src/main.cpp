// Entry point: builds the table, seeds the generator and hands the console to the quiz.
// Command-line arguments are ignored.

#include <iostream>

#include "qcode_table.h"
#include "quiz_loop.h"
#include "quiz_question.h"

int main() {
  const QCodeTable table = buildQCodeTable();
  seedRandomFromClock();
  return runQuiz(table, std::cin, std::cout);
}
