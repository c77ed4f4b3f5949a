#pragma once
// One run of the program on the console: the quiz on the standard streams, then its end,
// where the window may wait for Enter and standard output is closed and checked.

#include <iosfwd>

#include "platform.h"

// Seeds the C library's generator, std::srand, with the calendar time in seconds, as the
// console does once before its first question.
void seedRandomFromClock();

// Returns the C library generator's next value, std::rand: the console's questions are
// drawn from it.
[[nodiscard]] int consoleRandom();

// Returns whether the results must be kept on screen until Enter is pressed: only when the
// quiz has its console to itself, which closes when it ends, reads from it and writes to
// it, and no write has failed.
[[nodiscard]] bool keepsWindowOpen(const ConsoleFacts& console, bool writeFailed);

// Called by operator new when memory runs out: writes what standardOutputBuffer holds, then
// the line "velkorin: memory exhausted" to standard error, and ends the process at once with
// status 1, with nothing to throw and nothing more to allocate.
[[noreturn]] void endForLackOfMemory();

// Writes the line "Stlac Enter pre ukoncenie" to out and flushes it.
void printEnterPrompt(std::ostream& out);

// Runs the program: the quiz with questions drawn from consoleRandom, seeded from the clock
// with seedRandomFromClock, on standard input, output and error; returns the exit status. An
// interrupt ends the quiz as the end of input does, and the program then ends as endByInterrupt
// says. Memory running out at any point ends the process at once with status 1 and one line on
// standard error.
[[nodiscard]] int runSession();
