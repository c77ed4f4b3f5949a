// Entry point: builds the table, seeds the generator and hands the console to the quiz.
// Command-line arguments are ignored.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "platform.h"
#include "qcode_table.h"
#include "quiz_loop.h"
#include "quiz_question.h"

namespace {

// Called by operator new when memory runs out: keeps what the quiz wrote, says why it ends
// and ends at once, with no exception to throw and nothing more to allocate.
[[noreturn]] void endForLackOfMemory() {
  std::fflush(stdout);
  reportFailure(std::cerr, "memory exhausted", "");
  std::_Exit(1);
}

}  // namespace

int main() {
  std::set_new_handler(endForLackOfMemory);
  const QCodeTable table = buildQCodeTable();
  seedRandomFromClock();
  prepareStandardInput();
  std::istream in(&standardInputBuffer());
  int status = runQuiz(table, in, std::cout, std::cerr);
  const bool writeFailed = !std::cout;  // and reported
  // A window that Explorer opened for the quiz closes with it: keep the results readable.
  if (!writeFailed && keepsWindowOpen(consoleFacts())) {
    printEnterPrompt(std::cout);
    waitForEnterAtConsole();
  }
  // Some failures to write are told only at close.
  if (!closeStandardOutput() && !writeFailed) {
    char reason[200];
    describeLastFailure(reason, sizeof reason);
    reportFailure(std::cerr, "write error", reason);
    status = 1;
  }
  return status;
}
