#pragma once
// What the quiz asks of the operating system, and nothing else: the standard streams as
// bytes, closing standard output, the reason for a failed read or write, the interrupt, and
// the console.
// One side for each platform, chosen by the build: platform_posix.cpp (standard C and
// POSIX) and platform_windows.cpp (the system's calls and error texts, the console). The
// stream buffers over them are standard_streams.h's; the web page links neither.

#include <cstddef>

// Returns the next byte of standard input, or EOF at its end or when a read failed, which
// sets failed, describeLastFailure then saying why. A read that a signal interrupted is tried
// again, and a descriptor that another program left non-blocking is waited on, not taken for
// a failure. Piped bytes arrive as they are, a 0x1A too; at a Windows console, Ctrl+Z ends
// the input. Once the input has ended, it stays ended.
[[nodiscard]] int readStandardInputByte(bool& failed);

// Writes count bytes to standard output's descriptor, all of them, waiting where a
// descriptor left non-blocking is full; on Windows each line feed as a carriage return and a
// line feed, as the C runtime's text mode has it. Returns false when a write fails or accepts
// nothing, describeLastFailure then saying why.
[[nodiscard]] bool writeStandardOutput(const char* bytes, std::size_t count);

// Writes count bytes to standard error at once, in one call where they are short, as the
// console shows text: on Windows the UTF-8 of a failure line's reason goes in the console's
// own code page, or as UTF-16 to a console. Returns false when a write fails.
[[nodiscard]] bool writeStandardError(const char* bytes, std::size_t count);

// Closes standard output's descriptor; returns false when the close fails, as a full disk, a
// quota or a network file system may tell only then, describeLastFailure then saying why.
// Nothing may be written to standard output afterwards.
[[nodiscard]] bool closeStandardOutput();

// Copies the system's reason for the latest failed call into text, truncated to size - 1
// characters and ended by a NUL; "" when it names none. Allocates nothing. On Windows it is
// the system's own text for the error of this file's latest call that failed, in UTF-8; the
// C runtime's (errno's) only where the system gave no error. Requires: size > 0.
void describeLastFailure(char* text, std::size_t size);

// From now on, the first interrupt (SIGINT: Ctrl+C at a terminal; Ctrl+C or Ctrl+Break at a
// Windows console) ends the read of standard input that waits, and every later one, instead
// of ending the program; a second one ends the program at once, as if nothing had caught it.
void catchInterrupt();

// Returns whether an interrupt has been caught.
[[nodiscard]] bool interrupted();

// Returns whether standard output is a terminal or a console, where an interrupt leaves the
// cursor after the prompt and the ^C that the terminal echoed.
[[nodiscard]] bool outputIsTerminal();

// Ends the program as the platform ends one that an interrupt stopped, once the results are
// written and standard output is closed. On POSIX it dies by SIGINT itself, its default
// action restored, so that a shell sees the interrupt and stops a loop or a script; on
// Windows it returns STATUS_CONTROL_C_EXIT, the status the system gives a program that
// Ctrl+C ended, for the caller to end with.
[[nodiscard]] int endByInterrupt();

// What the program can tell of the console it runs in.
struct ConsoleFacts {
  bool aloneOnConsole;   // no other process is attached to the console, as after a double click
  bool inputIsConsole;   // standard input is that console, not a pipe or a file
  bool outputIsConsole;  // standard output is that console, not a pipe or a file
};

// Returns the facts of the console the program runs in: on Windows from the console itself;
// elsewhere, and where there is no console, all false.
[[nodiscard]] ConsoleFacts consoleFacts();

// Begins the wait for Enter at the console, before its prompt is written: discards what was
// typed and not yet read, so that only a key pressed from now on counts, and from now on an
// interrupt ends the program at once. Does nothing where standard input is no console.
void prepareWaitForEnter();

// Waits until Enter is pressed at the console or its input ends; returns at once where
// standard input is no console.
void waitForEnterAtConsole();
