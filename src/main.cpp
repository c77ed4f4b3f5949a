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
  const int status = runQuiz(table, in, std::cout, std::cerr);
  // A window that Explorer opened for the quiz closes with it: keep the results readable.
  if (keepsWindowOpen(consoleFacts())) {
    printEnterPrompt(std::cout);
    waitForEnterAtConsole();
  }
  return status;
}
