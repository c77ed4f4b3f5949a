// The seam on POSIX systems, and on the web, whose runtime is POSIX-like: standard C and
// POSIX calls only, and no console of the program's own.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

volatile std::sig_atomic_t caught = 0;

// Sets the flag and puts the empty /dev/null in the place of standard input, with calls that
// are safe in a signal handler: the read that the signal interrupted starts again on it and
// meets the end of input at once, and the quiz ends as it does there.
void onInterrupt(int /*signal*/) {
  caught = 1;
  const int empty = open("/dev/null", O_RDONLY);
  if (empty < 0) {
    close(STDIN_FILENO);  // the read fails instead, which ends the input too
    return;
  }
  dup2(empty, STDIN_FILENO);
  close(empty);
}

}  // namespace

void prepareStandardInput() {}

bool closeStandardOutput() {
  // The descriptor is closed, not the FILE: the C++ runtime still flushes stdout on its way
  // out, which does nothing once the buffer is empty.
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  return close(fileno(stdout)) == 0 && flushed;
}

void describeLastFailure(char* text, std::size_t size) {
  const int number = errno;
  std::snprintf(text, size, "%s", number == 0 ? "" : std::strerror(number));
}

void catchInterrupt() {
  struct sigaction action {};
  // An interrupt ignored by whoever started the program, as for a job in the background of
  // a script, stays ignored.
  if (sigaction(SIGINT, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) {
    return;
  }
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a write that the signal meets goes on. SA_RESETHAND: the second interrupt
  // meets the default action and ends the program.
  action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
  sigaction(SIGINT, &action, nullptr);
}

bool interrupted() { return caught != 0; }

ConsoleFacts consoleFacts() { return {false, false, false}; }

void waitForEnterAtConsole() {}
