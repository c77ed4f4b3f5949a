// The seam on Windows: the system's own calls for the standard streams, its error texts in
// the console's encoding, Ctrl+C, and the console the program may have been given by a
// double click.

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
// The results are on screen and the program waits for Enter: an interrupt ends it at once.
std::atomic<bool> waitingForEnter{false};
// Set once caught is: it ends a wait for standard input or for a key at the console.
const HANDLE interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);

// The failure of the latest call of this file's that failed: the system's error, or 0 where
// the call failed without one, the C runtime's errno then saying why.
DWORD systemError = 0;
int runtimeError = 0;

bool failWithSystemError(DWORD error) {
  systemError = error;
  runtimeError = 0;
  return false;
}

bool failWithRuntimeError(int error) {
  systemError = 0;
  runtimeError = error;
  return false;
}

// Runs on a thread of its own that the system starts for the event. The first Ctrl+C or
// Ctrl+Break sets the flag and the event, which end the wait for standard input or for a key
// at once, whatever the read waits on; the quiz's thread then ends the input and writes the
// results. A later one, or one while the program waits for Enter after the results, ends the
// program at once, with the status that the system's own handler gives on Windows (Wine's
// gives 0). Any other event is left to that handler. It takes no lock and allocates nothing.
BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  if (caught.exchange(true) || waitingForEnter) {
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  }
  SetEvent(interruptEvent);
  return TRUE;
}

// Waits until handle is signalled or the interrupt comes; returns 0 for handle, also when
// both have come, and anything else for the interrupt.
DWORD waitForThisOrInterrupt(HANDLE handle) {
  const HANDLE handles[] = {handle, interruptEvent};
  const DWORD count = interruptEvent != nullptr ? 2 : 1;
  return WaitForMultipleObjects(count, handles, FALSE, INFINITE) - WAIT_OBJECT_0;
}

// Standard input's reads, each made on a thread of its own while the quiz's thread waits for
// it and for the interrupt together. A read may wait for ever, as on a pipe that stays open,
// and no cancel can be relied on to end it (CancelSynchronousIo fails on a pipe under Wine);
// waiting beside it, the quiz's thread is free at the interrupt at once, and takes nothing
// that the read gives after it.
struct Reader {
  HANDLE input = nullptr;
  HANDLE wanted = nullptr;  // set by the quiz's thread to ask for a read
  HANDLE done = nullptr;    // set by the reading thread once it runs, and after each read
  bool asked = false;       // a read asked for and not yet taken, by the quiz's thread
  // The read's outcome, written by the reading thread before it sets done.
  char bytes[4096];
  DWORD count = 0;
  bool succeeded = false;
  DWORD error = ERROR_SUCCESS;  // what the system left, after a read that succeeded too
};
Reader reader;

void readOnce() {
  DWORD count = 0;
  SetLastError(ERROR_SUCCESS);
  reader.succeeded =
      ReadFile(reader.input, reader.bytes, sizeof reader.bytes, &count, nullptr) != 0;
  reader.error = GetLastError();
  reader.count = count;
}

DWORD WINAPI readForTheQuiz(void* /*unused*/) {
  SetEvent(reader.done);
  for (;;) {
    WaitForSingleObject(reader.wanted, INFINITE);
    readOnce();
    SetEvent(reader.done);
  }
}

// Starts the reading thread, and waits until it runs: under Wine a program that ends while
// one of its threads is still starting dies by SIGSEGV. Returns false when it cannot.
bool startReader() {
  reader.wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  reader.done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (reader.wanted == nullptr || reader.done == nullptr) {
    return false;
  }
  const HANDLE thread = CreateThread(nullptr, 0, readForTheQuiz, nullptr, 0, nullptr);
  if (thread == nullptr) {
    return false;
  }
  CloseHandle(thread);
  WaitForSingleObject(reader.done, INFINITE);
  return true;
}

// Reads input into reader's bytes, the read asked for earlier and not yet taken if there is
// one; returns false when the interrupt came first. Without a thread of its own, as when
// memory has run out, the read is made here and the interrupt waits for it.
bool readInput(HANDLE input) {
  static const bool aside = startReader();
  if (!aside) {
    reader.input = input;
    readOnce();
    return true;
  }
  if (!reader.asked) {
    reader.input = input;
    reader.asked = true;
    SetEvent(reader.wanted);
  }
  if (waitForThisOrInterrupt(reader.done) != 0) {
    return false;
  }
  reader.asked = false;
  return true;
}

// Waits until a key that types a character is pressed at console, taking other input
// events (a key let go, Shift alone, the mouse) out of the way, or until the interrupt;
// returns false for the interrupt. A console's read is begun only then: one that is left
// waiting takes the next line typed, which the wait for Enter would miss.
bool waitForKey(HANDLE console) {
  for (;;) {
    if (caught) {
      return false;
    }
    INPUT_RECORD record;
    DWORD events = 0;
    if (PeekConsoleInputW(console, &record, 1, &events) == 0) {
      return true;  // the read tells what failed
    }
    if (events == 0) {
      waitForThisOrInterrupt(console);
    } else if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
               record.Event.KeyEvent.uChar.UnicodeChar != 0) {
      return true;
    } else {
      ReadConsoleInputW(console, &record, 1, &events);
    }
  }
}

bool isConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// Whether byte continues a UTF-8 character rather than beginning one.
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Copies the UTF-8 text of length bytes into text, cut short at a whole character to
// size - 1 bytes and ended by a NUL.
void copyWholeCharacters(const char* utf8, std::size_t length, char* text, std::size_t size) {
  std::size_t kept = length < size ? length : size - 1;
  while (kept > 0 && kept < length && continuesCharacter(utf8[kept])) {
    --kept;  // utf8[kept] continues a character: cut before that character
  }
  std::memcpy(text, utf8, kept);
  text[kept] = '\0';
}

// The system's text for error in UTF-8, on one line, without its closing full stop and cut
// short to size - 1 bytes; false when the system has none.
bool describeSystemError(DWORD error, char* text, std::size_t size) {
  // Formatted in a buffer of its own: FormatMessageW fails outright when the text is longer
  // than the room it is given. Taken as UTF-16, since the ANSI code page the A form gives is
  // not what a console shows (1250 against 852 for Slovak).
  wchar_t wide[512];
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, wide, static_cast<DWORD>(sizeof wide / sizeof wide[0]), nullptr);
  DWORD end = length;
  while (end > 0 && (wide[end - 1] == L' ' || wide[end - 1] == L'.' || wide[end - 1] == L'\r' ||
                     wide[end - 1] == L'\n')) {
    --end;
  }
  char utf8[3 * (sizeof wide / sizeof wide[0])];
  const int bytes = end == 0 ? 0
                             : WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(end), utf8,
                                                   static_cast<int>(sizeof utf8), nullptr, nullptr);
  if (bytes <= 0) {
    return false;
  }
  copyWholeCharacters(utf8, static_cast<std::size_t>(bytes), text, size);
  return true;
}

// The most bytes of standard error written in one call.
constexpr std::size_t kPiece = 256;

// Writes count bytes, at most kPiece, to standard error in one call, as the console shows
// them. What the program writes there is UTF-8 (the reason from describeLastFailure; the
// rest is ASCII): to a console it goes as UTF-16, so that every character shows, and
// elsewhere in the console's output code page, or the OEM code page without a console,
// which a console that later shows the file reads.
bool writePiece(const char* utf8, int count) {
  // Each line feed may become a carriage return and a line feed.
  wchar_t wide[2 * kPiece];
  int length = 0;
  for (int start = 0; start < count;) {
    int end = start;
    while (end < count && utf8[end] != '\n') {
      ++end;
    }
    if (end > start) {
      length += MultiByteToWideChar(CP_UTF8, 0, utf8 + start, end - start, wide + length,
                                    static_cast<int>(2 * kPiece) - length);
    }
    if (end < count) {
      wide[length++] = L'\r';
      wide[length++] = L'\n';
    }
    start = end + 1;
  }
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0) {
    DWORD written = 0;
    return WriteConsoleW(handle, wide, static_cast<DWORD>(length), &written, nullptr) != 0;
  }
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) {
    codePage = GetOEMCP();
  }
  char bytes[4 * kPiece];
  const int size = WideCharToMultiByte(codePage, 0, wide, length, bytes,
                                       static_cast<int>(sizeof bytes), nullptr, nullptr);
  // Binary, since the line ends are already the console's.
  DWORD written = 0;
  return WriteFile(handle, bytes, static_cast<DWORD>(size), &written, nullptr) != 0 &&
         written == static_cast<DWORD>(size);
}

// Whether handle is one: GetStdHandle gives none for a standard stream that was closed.
bool isOpen(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Writes count bytes to handle, all of them; returns false when a write fails.
bool writeAll(HANDLE handle, const char* bytes, DWORD count) {
  while (count > 0) {
    DWORD written = 0;
    if (WriteFile(handle, bytes, count, &written, nullptr) == 0) {
      return failWithSystemError(GetLastError());
    }
    if (written == 0) {
      // Taken for a full disk, as gnulib's full_write takes it: the system says nothing.
      return failWithRuntimeError(ENOSPC);
    }
    bytes += written;
    count -= written;
  }
  return true;
}

}  // namespace

int readStandardInputByte(bool& failed) {
  static const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  static const bool console = isConsole(STD_INPUT_HANDLE);  // asked once: a call costs
  static DWORD next = 0;                                    // in reader.bytes
  static DWORD end = 0;
  static bool ended = false;  // every read from now on ends at once
  while (next == end) {
    if (ended || caught || (console && !waitForKey(input))) {
      return EOF;
    }
    if (!readInput(input) || caught) {
      return EOF;  // what a read gives after the interrupt is no answer
    }
    next = 0;
    end = reader.count;
    if (end > 0) {
      break;
    }
    if (console) {
      // Ctrl+C ends a console's read with nothing read (Windows', not Wine's), and the
      // handler's thread may not have set the flag yet: a moment for it. A Ctrl+C that was
      // ignored when the program started calls no handler; the read begins again.
      const bool aborted = reader.error == ERROR_OPERATION_ABORTED;
      if (WaitForSingleObject(interruptEvent, aborted ? 1000 : 100) == WAIT_OBJECT_0 || aborted) {
        continue;
      }
    }
    // A file's end, a pipe whose writer has gone, or Ctrl+Z at the start of a console's line,
    // which a console's ReadFile gives as nothing read.
    ended = true;
    if (!reader.succeeded && reader.error != ERROR_BROKEN_PIPE) {
      failed = true;
      failWithSystemError(reader.error);
    }
    return EOF;
  }
  const char c = reader.bytes[next++];
  if (console && c == '\x1a') {
    // Ctrl+Z ends the input, as the C runtime's text mode has it: later in a line Windows'
    // console gives it as it was typed, and Wine's at the start of a line too.
    ended = true;
    next = end;
    return EOF;
  }
  return static_cast<unsigned char>(c);
}

bool writeStandardOutput(const char* bytes, std::size_t count) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!isOpen(output)) {
    return failWithSystemError(ERROR_INVALID_HANDLE);
  }
  // Each line feed as a carriage return and a line feed, as the C runtime's text mode
  // writes it.
  char piece[8192];
  std::size_t done = 0;
  while (done < count) {
    DWORD length = 0;
    while (done < count && length < sizeof piece - 1) {
      if (bytes[done] == '\n') {
        piece[length++] = '\r';
      }
      piece[length++] = bytes[done++];
    }
    if (!writeAll(output, piece, length)) {
      return false;
    }
  }
  return true;
}

// In pieces of at most kPiece bytes cut at whole characters, each in one call: a failure
// line is a single piece.
bool writeStandardError(const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    std::size_t piece = count - done < kPiece ? count - done : kPiece;
    while (piece < count - done && piece > 1 && continuesCharacter(bytes[done + piece])) {
      --piece;
    }
    if (!writePiece(bytes + done, static_cast<int>(piece))) {
      return false;
    }
    done += piece;
  }
  return true;
}

bool closeStandardOutput() {
  // Asked first: MSVC's C runtime takes a close of a descriptor that is not open for a bug
  // and ends the program through its handler of invalid parameters. The C runtime clears
  // the standard handle when it closes its descriptor.
  if (!isOpen(GetStdHandle(STD_OUTPUT_HANDLE))) {
    return failWithSystemError(ERROR_INVALID_HANDLE);
  }
  _doserrno = 0;
  errno = 0;
  if (_close(1) != 0) {
    return _doserrno != 0 ? failWithSystemError(static_cast<DWORD>(_doserrno))
                          : failWithRuntimeError(errno);
  }
  return true;
}

void describeLastFailure(char* text, std::size_t size) {
  if (systemError != 0) {
    if (!describeSystemError(systemError, text, size)) {
      std::snprintf(text, size, "system error %lu", static_cast<unsigned long>(systemError));
    }
    return;
  }
  const int number = runtimeError != 0 ? runtimeError : errno;
  if (number == 0 || strerror_s(text, size, number) != 0) {
    text[0] = '\0';  // strerror_s is the C runtime's checked form, which MSVC's /W4 asks for
  }
}

void catchInterrupt() { SetConsoleCtrlHandler(onControl, TRUE); }

bool interrupted() { return caught; }

bool outputIsTerminal() { return isConsole(STD_OUTPUT_HANDLE); }

// What the system's own handler gives a console program that Ctrl+C ends: cmd.exe shows it
// as -1073741510, and a caller can tell an interrupt from a failure by it.
int endByInterrupt() { return static_cast<int>(STATUS_CONTROL_C_EXIT); }

ConsoleFacts consoleFacts() {
  DWORD processes[2];
  return {GetConsoleProcessList(processes, 2) == 1, isConsole(STD_INPUT_HANDLE),
          isConsole(STD_OUTPUT_HANDLE)};
}

void prepareWaitForEnter() {
  if (!isConsole(STD_INPUT_HANDLE)) {
    return;
  }
  waitingForEnter = true;
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
  // A line that a read left waiting at the interrupt took before now is discarded too.
  if (reader.asked && WaitForSingleObject(reader.done, 0) == WAIT_OBJECT_0) {
    reader.asked = false;
  }
}

void waitForEnterAtConsole() {
  if (!isConsole(STD_INPUT_HANDLE)) {
    return;
  }
  // A read that the interrupt left waiting takes the next line: Wine's console does not end
  // it at Ctrl+C, Windows' does, with nothing read.
  if (reader.asked) {
    WaitForSingleObject(reader.done, INFINITE);
    reader.asked = false;
    if (std::memchr(reader.bytes, '\n', reader.count) != nullptr) {
      return;
    }
  }
  // Straight from the console, past what the last read left: only a line typed from now on
  // counts.
  const HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
  char line[256];
  DWORD read = 0;
  while (ReadConsoleA(console, line, sizeof line, &read, nullptr) != 0 && read > 0 &&
         std::memchr(line, '\n', read) == nullptr) {
  }
}
