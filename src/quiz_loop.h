#pragma once
// The quiz dialogue: questions, answers, judging, score and results, and how it reports a
// failure.

#include <iosfwd>

#include "qcode_table.h"

// Holds the whole quiz on in and out until an answer converts to 0 or input ends, then
// writes the results; returns the exit status. That is 0, unless a write to out failed, which
// stops the quiz at once, or a read from in failed (in went bad), which ends it like the end
// of input; either failure returns 1 and is reported as one "velkorin: ..." line on err.
// Requires: the std::rand generator is seeded (the questions follow from its state alone).
int runQuiz(const QCodeTable& table, std::istream& in, std::ostream& out, std::ostream& err);

// Writes the line "velkorin: WHAT: REASON", or "velkorin: WHAT" when reason is "", to err
// in one write, allocating nothing.
void reportFailure(std::ostream& err, const char* what, const char* reason);

// Writes the line "Stlac Enter pre ukoncenie" to out and flushes it.
void printEnterPrompt(std::ostream& out);
