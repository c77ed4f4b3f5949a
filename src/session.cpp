#include "session.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>
#include <ostream>

#include "failure.h"
#include "qcode_table.h"
#include "quiz_loop.h"
#include "standard_streams.h"

namespace {

// At a terminal the interrupt leaves the cursor after the prompt and the echoed ^C: what
// follows, the results, begins on a line of its own. Nothing waits in standard output's
// buffer, which the prompt flushed before the read.
void endLineAtTerminal() {
  if (outputIsTerminal()) {
    standardOutputBuffer().sputc('\n');
  }
}

}  // namespace

void endForLackOfMemory() {
  standardOutputBuffer().pubsync();
  // The runtime's own stream, made before main: this line is plain ASCII, with no reason.
  reportFailure(std::cerr, Failure::MemoryExhausted, "");
  std::_Exit(1);
}

void seedRandomFromClock() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

int consoleRandom() { return std::rand(); }

bool keepsWindowOpen(const ConsoleFacts& console, bool writeFailed) {
  return console.aloneOnConsole && console.inputIsConsole && console.outputIsConsole &&
         !writeFailed;
}

void printEnterPrompt(std::ostream& out) { out << "Stlac Enter pre ukoncenie" << std::endl; }

int runSession() {
  std::set_new_handler(endForLackOfMemory);
  const QCodeTable table = buildQCodeTable();
  seedRandomFromClock();
  catchInterrupt();
  callAtInterruptedInput(endLineAtTerminal);
  std::istream in(&standardInputBuffer());
  std::ostream out(&standardOutputBuffer());
  std::ostream err(&standardErrorBuffer());
  int status = runQuiz(table, drawingFrom(table, consoleRandom),
                       {in, out, err, standardInputFailure, describeLastFailure});
  const bool failureReported = status != 0;
  const bool writeFailed = !out;  // and reported
  // A window that Explorer opened for the quiz closes with it: keep the results readable,
  // after an interrupt too; a second one ends the program at once.
  if (keepsWindowOpen(consoleFacts(), writeFailed)) {
    // Only an Enter typed once the line is there counts, and none typed after it is lost.
    prepareWaitForEnter();
    printEnterPrompt(out);
    waitForEnterAtConsole();
  }
  // Some failures to write are told only at close; after a failure already reported, one
  // line has been said.
  if (!flushAndCloseStandardOutput() && !failureReported) {
    reportLastFailure(err, Failure::WriteError, describeLastFailure);
    status = 1;
  }
  if (status == 0 && interrupted()) {
    status = endByInterrupt();
  }
  return status;
}
