#pragma once
// The console's standard streams as stream buffers, over the platform's calls
// (platform.h), which know nothing of them.

#include <streambuf>

// Returns standard input as a stream buffer that reads it byte by byte, so that every byte
// is seen as soon as it arrives; a UTF-8 byte order mark at the very start is skipped. A
// failed read, or an interrupt that catchInterrupt caught, ends the input as its end does;
// nothing is thrown.
std::streambuf& standardInputBuffer();

// Returns the system's reason for the read of standard input that failed, taken at the
// failing call ("" when it names none), or nullptr while no read has failed.
const char* standardInputFailure();

// Makes standardInputBuffer call atInterrupt once, when an interrupt first ends the input,
// before it says that the input ended; nullptr calls nothing.
void callAtInterruptedInput(void (*atInterrupt)());

// Returns standard output as a stream buffer of its own, which writes what gathered when it
// is flushed or full, through writeStandardOutput. After a failed write it writes nothing
// more and every flush fails.
std::streambuf& standardOutputBuffer();

// Flushes standardOutputBuffer and closes standard output; returns false when either fails,
// as a full disk, a quota or a network file system may tell only at close. Nothing may be
// written to standard output afterwards.
[[nodiscard]] bool flushAndCloseStandardOutput();

// Returns standard error as a stream buffer that writes each piece it is given at once,
// through writeStandardError: a failure line goes in one call.
std::streambuf& standardErrorBuffer();
