// The seam on Windows: binary mode for piped input, the system's own error texts, and the
// console the program may have been given by a double click.

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

bool isConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// The system's text for error, on one line and without its closing full stop; false when
// the system has none.
bool describeSystemError(DWORD error, char* text, std::size_t size) {
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, text, static_cast<DWORD>(size), nullptr);
  std::size_t end = length;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '.' || text[end - 1] == '\r' ||
                     text[end - 1] == '\n')) {
    --end;
  }
  text[end] = '\0';
  return end > 0;
}

}  // namespace

void prepareStandardInput() {
  if (!isConsole(STD_INPUT_HANDLE)) {
    _setmode(_fileno(stdin), _O_BINARY);
  }
}

bool closeStandardOutput() {
  // The descriptor is closed, not the FILE: the C++ runtime still flushes stdout on its way
  // out, which does nothing once the buffer is empty.
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  return _close(_fileno(stdout)) == 0 && flushed;
}

void describeLastFailure(char* text, std::size_t size) {
  const int number = errno;
  // msvcrt keeps the system's error of its latest failed call beside errno, which for most
  // of them says no more than "Invalid argument".
  if (number == EINVAL && _doserrno != 0 &&
      describeSystemError(static_cast<DWORD>(_doserrno), text, size)) {
    return;
  }
  std::snprintf(text, size, "%s", number == 0 ? "" : std::strerror(number));
}

ConsoleFacts consoleFacts() {
  DWORD processes[2];
  return {GetConsoleProcessList(processes, 2) == 1, isConsole(STD_INPUT_HANDLE),
          isConsole(STD_OUTPUT_HANDLE)};
}

void waitForEnterAtConsole() {
  // Straight from the console, past the C runtime's buffer, which may still hold the rest of
  // the last answer's line or the end of input: only a line typed from now on counts. Where
  // standard input is no console, ReadConsoleA fails at once.
  const HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(console);
  char line[256];
  DWORD read = 0;
  while (ReadConsoleA(console, line, sizeof line, &read, nullptr) != 0 && read > 0 &&
         std::memchr(line, '\n', read) == nullptr) {
  }
}
