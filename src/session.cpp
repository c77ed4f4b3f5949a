#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "failure.h"
#include "qcode_table.h"
#include "quiz_loop.h"

namespace {

// Called by operator new when memory runs out: keeps what the quiz wrote, says why it ends
// and ends at once, with no exception to throw and nothing more to allocate.
[[noreturn]] void endForLackOfMemory() {
  std::fflush(stdout);
  reportFailure(std::cerr, Failure::MemoryExhausted, "");
  std::_Exit(1);
}

}  // namespace

bool keepsWindowOpen(const ConsoleFacts& console, bool writeFailed) {
  return console.aloneOnConsole && console.inputIsConsole && console.outputIsConsole &&
         !writeFailed;
}

void printEnterPrompt(std::ostream& out) { out << "Stlac Enter pre ukoncenie" << std::endl; }

int runSession() {
  std::set_new_handler(endForLackOfMemory);
  const QCodeTable table = buildQCodeTable();
  seedRandomFromClock();
  prepareStandardInput();
  catchInterrupt();
  std::istream in(&standardInputBuffer());
  int status = runQuiz(table, drawingFrom(table),
                       {in, std::cout, std::cerr, standardInputFailure, describeLastFailure});
  const bool failureReported = status != 0;
  const bool writeFailed = !std::cout;  // and reported
  // A window that Explorer opened for the quiz closes with it: keep the results readable,
  // unless the learner has just asked to leave with an interrupt.
  if (!interrupted() && keepsWindowOpen(consoleFacts(), writeFailed)) {
    printEnterPrompt(std::cout);
    waitForEnterAtConsole();
  }
  // Some failures to write are told only at close; after a failure already reported, one
  // line has been said.
  if (!closeStandardOutput() && !failureReported) {
    reportLastFailure(std::cerr, Failure::WriteError, describeLastFailure);
    status = 1;
  }
  if (status == 0 && interrupted()) {
    status = kInterruptedStatus;
  }
  return status;
}
