#pragma once
// What the quiz asks of the operating system, and nothing else: the standard streams as
// bytes, closing standard output, the reason for a failed read or write, the interrupt, and
// the console.
// One side for each platform, chosen by the build: platform_posix.cpp (standard C and
// POSIX), platform_windows.cpp (binary mode, the system's error texts, the console), and
// the stream buffers over them in standard_streams.cpp or, in the web page, from the page.

#include <cstddef>
#include <streambuf>

// Returns standard input as a stream buffer that reads it byte by byte, so that every byte
// is seen as soon as it arrives; a UTF-8 byte order mark at the very start is skipped. A
// failed read, or an interrupt that catchInterrupt caught, ends the input as its end does;
// nothing is thrown.
std::streambuf& standardInputBuffer();

// Returns standard output as a stream buffer of its own, which writes what gathered when it
// is flushed or full, through writeStandardOutput. After a failed write it writes nothing
// more and every flush fails.
std::streambuf& standardOutputBuffer();

// Returns standard error as a stream buffer that writes each piece it is given at once, in
// one call where the piece is short, as the console shows text: on Windows the failure
// line's UTF-8 reason is written in the console's own code page, or as UTF-16 to a console.
std::streambuf& standardErrorBuffer();

// Returns the next byte of standard input, or EOF at its end or when a read failed, which
// sets failed, errno (and on Windows the system's error) saying why. A read that a signal
// interrupted is tried again, and a descriptor that another program left non-blocking is
// waited on, not taken for a failure.
int readStandardInputByte(bool& failed);

// Writes count bytes to standard output's descriptor, all of them, waiting where a
// descriptor left non-blocking is full; returns false when a write fails, errno saying why.
bool writeStandardOutput(const char* bytes, std::size_t count);

// Returns the system's reason for the read of standard input that failed, taken at the
// failing call ("" when it names none), or nullptr while no read has failed.
const char* standardInputFailure();

// Puts standard input in binary mode where the C runtime has a text mode and standard input
// is not a console, so that piped bytes arrive as they are (on Windows a 0x1A byte would
// otherwise end the input). Does nothing elsewhere.
void prepareStandardInput();

// Flushes standardOutputBuffer and closes standard output; returns false when either fails,
// as a full disk, a quota or a network file system may tell only at close. Nothing may be
// written to standard output afterwards.
bool closeStandardOutput();

// Copies the system's reason for the latest failed call into text, truncated to size - 1
// characters and ended by a NUL; "" when it names none. Allocates nothing. On Windows, where
// the C runtime's errno says no more than "Invalid argument", the system's own error is used.
// Requires: size > 0.
void describeLastFailure(char* text, std::size_t size);

// From now on, the first interrupt (SIGINT: Ctrl+C at a terminal; Ctrl+C or Ctrl+Break at a
// Windows console) ends standard input, as its end does, instead of ending the program; a
// second one ends the program at once, as if nothing had caught it.
void catchInterrupt();

// Returns whether an interrupt has been caught.
bool interrupted();

// Returns whether standard output is a terminal or a console, where an interrupt leaves the
// cursor after the prompt and the ^C that the terminal echoed.
bool outputIsTerminal();

// Ends the program as the platform ends one that an interrupt stopped, once the results are
// written and standard output is closed. On POSIX it dies by SIGINT itself, its default
// action restored, so that a shell sees the interrupt and stops a loop or a script; on
// Windows it returns STATUS_CONTROL_C_EXIT, the status the system gives a program that
// Ctrl+C ended, for the caller to end with.
int endByInterrupt();

// What the program can tell of the console it runs in.
struct ConsoleFacts {
  bool aloneOnConsole;   // no other process is attached to the console, as after a double click
  bool inputIsConsole;   // standard input is that console, not a pipe or a file
  bool outputIsConsole;  // standard output is that console, not a pipe or a file
};

// Returns the facts of the console the program runs in: on Windows from the console itself;
// elsewhere, and where there is no console, all false.
ConsoleFacts consoleFacts();

// Waits until Enter is pressed at the console or its input ends; returns at once where
// standard input is no console.
void waitForEnterAtConsole();
