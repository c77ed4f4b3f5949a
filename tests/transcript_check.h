#pragma once
// Checks a whole quiz transcript against the dialogue's rules, for any input: used by the
// fuzzer and by the tests that replay its corpus.

#include <string>

// Returns an empty string if output is one whole dialogue on input: the opening lines;
// questions of six lines and a prompt, every text from the table, the options on the other
// side from the question and the asked row among them; for each word of input that names a
// number other than 0, "Spravne !" when its option shows the asked code, else a wrong-answer
// line naming the asked row's option text, and a score line one up on exactly one tally; at
// the first word that gives 0, or at the end of input, the results, equal to the last
// tallies; for a drill, the results may also follow a score line, once no row is left.
// Otherwise returns where and how it departs from that.
std::string transcriptFault(const std::string& output, const std::string& input,
                            bool drill = false);

// Runs the quiz in-process on input, its questions drawn by seededGenerator seeded with the
// input's length, as the fuzzer runs it; returns transcriptFault of what it wrote, or a fault
// for an exit status other than 0.
std::string dialogueFault(const std::string& input);
