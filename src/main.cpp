// Entry point: builds the table, seeds the generator and hands the console to the quiz.
// Command-line arguments are ignored.

#include <iostream>

#include "platform.h"
#include "qcode_table.h"
#include "quiz_loop.h"
#include "quiz_question.h"

int main() {
  const QCodeTable table = buildQCodeTable();
  seedRandomFromClock();
  prepareStandardInput();
  std::istream in(&standardInputBuffer());
  return runQuiz(table, in, std::cout, std::cerr);
}
