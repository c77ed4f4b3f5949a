#pragma once
// What the quiz asks of the operating system, and nothing else: standard input as bytes,
// closing standard output, the reason for a failed read or write, the interrupt, and the
// console.
// One side for each platform, chosen by the build: platform_posix.cpp (standard C and
// POSIX), platform_windows.cpp (binary mode, the system's error texts, the console), and
// standard input from standard_input.cpp or, in the web page, from the page.

#include <cstddef>
#include <streambuf>

// Returns standard input as a stream buffer that reads it byte by byte through the C
// library, so that every byte is seen as soon as it arrives. A failed read, or an interrupt
// that catchInterrupt caught, ends the input as its end does; nothing is thrown.
std::streambuf& standardInputBuffer();

// Returns the system's reason for the read of standard input that failed, taken at the
// failing call ("" when it names none), or nullptr while no read has failed.
const char* standardInputFailure();

// Puts standard input in binary mode where the C runtime has a text mode and standard input
// is not a console, so that piped bytes arrive as they are (on Windows a 0x1A byte would
// otherwise end the input). Does nothing elsewhere.
void prepareStandardInput();

// Flushes and closes standard output; returns false when that fails, as a full disk, a
// quota or a network file system may tell only at close. Nothing may be written to standard
// output afterwards.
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
