// The seam on Windows: binary mode for piped input, the system's own error texts, and the
// console the program may have been given by a double click.

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

std::atomic<bool> caught{false};
HANDLE quizThread = nullptr;  // the thread that reads standard input

// Runs on a thread of its own that the system starts for the event. The first Ctrl+C or
// Ctrl+Break sets the flag and cancels the read that the quiz's thread waits in, which then
// fails and ends the input; a later one, or any other event, is left to the system's
// handler, which ends the program.
BOOL WINAPI onControl(DWORD event) {
  if ((event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) || caught.exchange(true)) {
    return FALSE;
  }
  CancelSynchronousIo(quizThread);
  return TRUE;
}

bool isConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// The system's text for error, on one line, without its closing full stop and cut short to
// size - 1 characters; false when the system has none.
bool describeSystemError(DWORD error, char* text, std::size_t size) {
  // Formatted in a buffer of its own: FormatMessageA fails outright when the text is longer
  // than the room it is given.
  char whole[512];
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, whole, static_cast<DWORD>(sizeof whole), nullptr);
  std::size_t end = length;
  while (end > 0 && (whole[end - 1] == ' ' || whole[end - 1] == '.' || whole[end - 1] == '\r' ||
                     whole[end - 1] == '\n')) {
    --end;
  }
  if (end == 0) {
    return false;
  }
  const std::size_t kept = end < size ? end : size - 1;
  std::memcpy(text, whole, kept);
  text[kept] = '\0';
  return true;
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
  if (number == 0 || strerror_s(text, size, number) != 0) {
    text[0] = '\0';  // strerror_s is the C runtime's checked form, which MSVC's /W4 asks for
  }
}

void catchInterrupt() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &quizThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onControl, TRUE);
}

bool interrupted() { return caught; }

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
