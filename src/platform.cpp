#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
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

#ifdef _WIN32
bool inputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}
#endif

}  // namespace

std::streambuf& standardInputBuffer() {
  static StandardInput buffer;
  return buffer;
}

void prepareStandardInput() {
#ifdef _WIN32
  if (!inputIsConsole()) {
    _setmode(_fileno(stdin), _O_BINARY);
  }
#endif
}

std::string lastErrorReason() {
  const int number = errno;
  return number == 0 ? std::string() : std::string(std::strerror(number));
}

ConsoleFacts consoleFacts() {
#ifdef _WIN32
  DWORD processes[2];
  return {GetConsoleProcessList(processes, 2) == 1, inputIsConsole()};
#else
  return {false, false};
#endif
}

bool keepsWindowOpen(const ConsoleFacts& facts) {
  return facts.aloneOnConsole && facts.inputIsConsole;
}

void printEnterPrompt(std::ostream& out) { out << "Stlac Enter pre ukoncenie" << std::endl; }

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
