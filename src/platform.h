#pragma once
// What the quiz asks of the operating system: standard input as bytes and the reason for a
// failed read or write. Standard C and C++ everywhere; Windows adds binary mode. Nothing
// else in the program depends on the platform.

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
