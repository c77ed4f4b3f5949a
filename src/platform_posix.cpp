// The seam on POSIX systems, and on the web, whose runtime is POSIX-like: standard C and
// POSIX calls only, and no console of the program's own.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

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

ConsoleFacts consoleFacts() { return {false, false, false}; }

void waitForEnterAtConsole() {}
