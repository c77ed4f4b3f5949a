// The seam on Windows: binary mode for piped input, the system's own error texts in the
// console's encoding, Ctrl+C, and the console the program may have been given by a double
// click.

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
HANDLE quizThread = nullptr;      // the thread that reads standard input
HANDLE interruptEvent = nullptr;  // set once the flag is
SRWLOCK readLock = SRWLOCK_INIT;  // held to cancel a read, and to enter or leave one
bool reading = false;             // the quiz thread is in a read of a pipe or a file

// Says whether the quiz thread is in a read of a pipe or a file, under readLock.
void setReading(bool now) {
  AcquireSRWLockExclusive(&readLock);
  reading = now;
  ReleaseSRWLockExclusive(&readLock);
}

// Runs on a thread of its own that the system starts for the event. The first Ctrl+C or
// Ctrl+Break sets the flag and the event, which end a wait for a key at the console, and
// ends a read of a pipe or a file that the quiz's thread waits in, which then fails and
// ends the input. A later one ends the program at once, with the status that the system's
// own handler gives on Windows (Wine's gives 0); any other event is left to that handler.
BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  if (caught.exchange(true)) {
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  }
  SetEvent(interruptEvent);
  // Only a read is cancelled: a cancelled write would lose the dialogue. A cancel that comes
  // before the read has reached the system finds nothing to cancel, so it is tried again
  // until the read has ended; the lock keeps the thread from leaving the read for a write
  // while a cancel is under way.
  for (;;) {
    AcquireSRWLockExclusive(&readLock);
    const bool inRead = reading;
    if (inRead) {
      CancelSynchronousIo(quizThread);
    }
    ReleaseSRWLockExclusive(&readLock);
    if (!inRead) {
      return TRUE;
    }
    Sleep(5);
  }
}

// Waits until a key that types a character is pressed at console, taking other input
// events (a key let go, Shift alone, the mouse) out of the way, or until the interrupt;
// returns false for the interrupt. A console's read is never cancelled: the console would
// go on with it and swallow the next line, and Wine's would answer no read again.
bool waitForKey(HANDLE console) {
  const HANDLE handles[] = {console, interruptEvent};
  const DWORD count = interruptEvent != nullptr ? 2 : 1;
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
      WaitForMultipleObjects(count, handles, FALSE, INFINITE);
    } else if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
               record.Event.KeyEvent.uChar.UnicodeChar != 0) {
      return true;
    } else {
      ReadConsoleInputW(console, &record, 1, &events);
    }
  }
}

// A line typed at the console, read by the program itself rather than through the C
// runtime, so that the read starts only once a key is pressed.
struct ConsoleLine {
  char bytes[1024];
  DWORD next = 0;
  DWORD end = 0;
  bool ended = false;  // Ctrl+Z was typed: the input has ended
};

// Returns the next byte typed at console, or EOF at the end of the input, when the read
// failed (failed is then set) or at the interrupt. Ctrl+Z ends the input, as the C
// runtime's text mode has it.
int readConsoleByte(HANDLE console, bool& failed) {
  static ConsoleLine line;
  if (line.next == line.end) {
    if (line.ended || !waitForKey(console)) {
      return EOF;
    }
    DWORD count = 0;
    const bool read = ReadFile(console, line.bytes, sizeof line.bytes, &count, nullptr) != 0;
    if (!read || count == 0) {
      // Only a failed call has an error of its own: after one that succeeded, the last
      // error is an older call's.
      const DWORD error = read ? ERROR_SUCCESS : GetLastError();
      // Ctrl+C ends the read by itself, and the handler's thread may not have set the flag
      // yet: wait a moment for it before the read counts as ended or failed.
      WaitForSingleObject(interruptEvent, 100);
      if (error != ERROR_SUCCESS && error != ERROR_OPERATION_ABORTED && !caught) {
        _doserrno = error;  // as the C runtime keeps it, for describeLastFailure
        errno = EINVAL;
        failed = true;
      }
      return EOF;
    }
    line.next = 0;
    line.end = count;
  }
  const char c = line.bytes[line.next++];
  if (c == '\x1a') {
    line.ended = true;
    line.next = line.end;
    return EOF;
  }
  return static_cast<unsigned char>(c);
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

}  // namespace

void prepareStandardInput() {
  if (!isConsole(STD_INPUT_HANDLE)) {
    _setmode(_fileno(stdin), _O_BINARY);
  }
}

int readStandardInputByte(bool& failed) {
  static const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  static const bool console = isConsole(STD_INPUT_HANDLE);  // asked once: a call costs
  if (console) {
    return readConsoleByte(input, failed);
  }
  setReading(true);
  const int c = caught ? EOF : std::getc(stdin);
  setReading(false);
  failed = c == EOF && std::ferror(stdin) != 0;
  return c;
}

bool writeStandardOutput(const char* bytes, std::size_t count) {
  // _write keeps the text mode's line ends.
  while (count > 0) {
    const unsigned piece = count < 0x10000 ? static_cast<unsigned>(count) : 0x10000;
    const int written = _write(1, bytes, piece);
    if (written <= 0) {
      return false;
    }
    const std::size_t done =
        static_cast<std::size_t>(written) < count ? static_cast<std::size_t>(written) : count;
    bytes += done;
    count -= done;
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

bool closeStandardOutput() { return _close(1) == 0; }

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
  interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &quizThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onControl, TRUE);
}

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
