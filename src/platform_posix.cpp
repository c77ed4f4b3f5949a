// The seam on POSIX systems: standard C and POSIX calls only, and no console of the
// program's own. Under Emscripten only the web tests' tool, run by node, links it.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

volatile std::sig_atomic_t caught = 0;

// Sets the flag and closes standard input, with calls that are safe in a signal handler: the
// read that the signal interrupted starts again, fails at once, and the flag then ends the
// input as its end does.
void onInterrupt(int /*signal*/) {
  caught = 1;
  close(STDIN_FILENO);
}

// Whether the call that just failed would have had to wait on a descriptor that another
// program left non-blocking.
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// Waits until descriptor can be read or written, as events says; an interrupt ends the wait.
void waitFor(int descriptor, short events) {
  pollfd watched{descriptor, events, 0};
  poll(&watched, 1, -1);
}

// Writes count bytes to descriptor, all of them, waiting where it was left non-blocking and
// is full; returns false when a write fails, errno saying why. A write that accepts nothing
// would accept nothing again: it fails as a full device does, ENOSPC, rather than spin.
bool writeAll(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
    } else if (written == 0) {
      errno = ENOSPC;
      return false;
    } else if (wouldBlock()) {
      waitFor(descriptor, POLLOUT);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

int readStandardInputByte(bool& failed) {
  for (;;) {
    const int c = std::getc(stdin);
    if (c != EOF || std::ferror(stdin) == 0) {
      return c;
    }
    if (wouldBlock()) {
      std::clearerr(stdin);
      waitFor(STDIN_FILENO, POLLIN);
    } else if (errno == EINTR && !interrupted()) {
      std::clearerr(stdin);
    } else {
      failed = true;
      return EOF;
    }
  }
}

bool writeStandardOutput(const char* bytes, std::size_t count) {
  return writeAll(STDOUT_FILENO, bytes, count);
}

// Straight to the descriptor, as the C library's unbuffered stderr would write it, each
// piece in one call, but without its loop on a write that accepts nothing.
bool writeStandardError(const char* bytes, std::size_t count) {
  return writeAll(STDERR_FILENO, bytes, count);
}

bool closeStandardOutput() { return close(STDOUT_FILENO) == 0; }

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

bool outputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

int endByInterrupt() {
  std::signal(SIGINT, SIG_DFL);
  std::raise(SIGINT);
  return 128 + SIGINT;  // as a shell would report it, should the signal be held somehow
}

ConsoleFacts consoleFacts() { return {false, false, false}; }

void prepareWaitForEnter() {}

void waitForEnterAtConsole() {}
