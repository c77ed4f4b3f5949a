#pragma once
// What the quiz asks of the operating system: standard input as bytes, the reason for a
// failed read or write, and the console. Standard C and C++ everywhere; Windows adds binary
// mode and its console. Nothing else in the program depends on the platform.

#include <iosfwd>
#include <streambuf>
#include <string>

// Returns standard input as a stream buffer that reads it byte by byte through the C
// library, so that every byte is seen as soon as it arrives. A failed read throws from the
// buffer, which an istream reading through it records as badbit; the end of input is eof.
std::streambuf& standardInputBuffer();

// Puts standard input in binary mode where the C runtime has a text mode and standard input
// is not a console, so that piped bytes arrive as they are (on Windows a 0x1A byte would
// otherwise end the input). Does nothing elsewhere.
void prepareStandardInput();

// Returns the system's reason for the latest failed call (errno), or "" when it names none.
std::string lastErrorReason();

// What the program can tell of the console it runs in.
struct ConsoleFacts {
  bool aloneOnConsole;  // no other process is attached to the console, as after a double click
  bool inputIsConsole;  // standard input is that console, not a pipe or a file
};

// Returns the facts of the console the program runs in: on Windows from the console itself;
// elsewhere, and where there is no console, both false.
ConsoleFacts consoleFacts();

// Returns whether the results must be kept on screen until Enter is pressed: only when the
// quiz has its console to itself, which closes when it ends, and reads from it.
bool keepsWindowOpen(const ConsoleFacts& facts);

// Writes the line "Stlac Enter pre ukoncenie" to out and flushes it.
void printEnterPrompt(std::ostream& out);

// Waits until Enter is pressed at the console or its input ends; returns at once where
// standard input is no console.
void waitForEnterAtConsole();
