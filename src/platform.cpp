#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Thrown out of the buffer on a failed read; the istream that catches it sets badbit, and
// errno still holds the reason.
struct ReadFailed : std::exception {};

// Standard input one byte at a time: getc returns as soon as a byte is there, so a word
// typed at a terminal or sent down a pipe is read at once, and nothing is kept but the byte
// at hand. The C library's error indicator tells a failed read from the end of input.
class StandardInput : public std::streambuf {
 protected:
  int_type underflow() override {
    const int c = std::getc(stdin);
    if (c == EOF) {
      if (std::ferror(stdin) != 0) {
        throw ReadFailed{};
      }
      return traits_type::eof();
    }
    byte_ = traits_type::to_char_type(c);
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
  }

 private:
  char byte_ = 0;
};

// Copies source into text, truncated to size - 1 characters, and ends it with a NUL.
void copyText(char* text, std::size_t size, const char* source) {
  const std::size_t length = std::min(std::strlen(source), size - 1);
  std::copy_n(source, length, text);
  text[length] = '\0';
}

#ifdef _WIN32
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
#endif

}  // namespace

std::streambuf& standardInputBuffer() {
  static StandardInput buffer;
  return buffer;
}

void prepareStandardInput() {
#ifdef _WIN32
  if (!isConsole(STD_INPUT_HANDLE)) {
    _setmode(_fileno(stdin), _O_BINARY);
  }
#endif
}

bool closeStandardOutput() {
  // The descriptor is closed, not the FILE: the C++ runtime still flushes stdout on its way
  // out, which does nothing once the buffer is empty.
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
#ifdef _WIN32
  return _close(_fileno(stdout)) == 0 && flushed;
#else
  return close(fileno(stdout)) == 0 && flushed;
#endif
}

void describeLastFailure(char* text, std::size_t size) {
  const int number = errno;
#ifdef _WIN32
  // msvcrt keeps the system's error of its latest failed call beside errno.
  if (number == EINVAL && _doserrno != 0 &&
      describeSystemError(static_cast<DWORD>(_doserrno), text, size)) {
    return;
  }
#endif
  copyText(text, size, number == 0 ? "" : std::strerror(number));
}

ConsoleFacts consoleFacts() {
#ifdef _WIN32
  DWORD processes[2];
  return {GetConsoleProcessList(processes, 2) == 1, isConsole(STD_INPUT_HANDLE),
          isConsole(STD_OUTPUT_HANDLE)};
#else
  return {false, false, false};
#endif
}

void waitForEnterAtConsole() {
#ifdef _WIN32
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
#endif
}
