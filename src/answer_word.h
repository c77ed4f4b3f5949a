#pragma once
// Reads one answer from the input: a word, converted to a number as atoi would.

#include <iosfwd>

// Skips separators (space, tab, line feed, vertical tab, form feed, carriage return), reads
// one word and returns its value like atoi: an optional sign, then the leading decimal
// digits, the rest of the word dropped; 0 when no digit follows the sign, or when input
// ends before a word. A value outside the range of int gives the nearest end of that range.
// The word is read past, not kept, and the separator after it stays in the input.
int readAnswerWord(std::istream& in);
