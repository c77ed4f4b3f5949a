#pragma once
// The quiz dialogue: questions, answers, judging, score and results.

#include <iosfwd>

#include "qcode_table.h"

// Holds the whole quiz on the given streams until an answer converts to 0 or input ends,
// then writes the results; returns the exit status, always 0.
// Requires: the std::rand generator is seeded (the questions follow from its state alone).
int runQuiz(const QCodeTable& table, std::istream& in, std::ostream& out);
