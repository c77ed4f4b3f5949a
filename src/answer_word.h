#pragma once
// Reads answers from input as it comes: words, each converted to a number as atoi would.

// An answer word being read a byte at a time. Any split of the input into pieces gives the
// same words and values, so a reader can take the bytes as they arrive.
struct AnswerWordReader {
  enum class Stage {
    Between,  // skipping the separators before a word
    Number,   // in the sign and leading digits of a word
    Rest,     // past them, skipping the rest of the word
  };
  Stage stage = Stage::Between;
  bool negative = false;
  long long magnitude = 0;  // of the digits so far, kept at most one past the range of int
};

// Takes the next byte of input. Returns true when byte is the separator (space, tab, line
// feed, vertical tab, form feed, carriage return) that ends a word, and then sets value to the
// word's value like atoi: an optional sign, then the leading decimal digits, the rest of the
// word dropped; 0 when no digit follows the sign. A value outside the range of int gives the
// nearest end of that range. The word is counted, not kept: a word of any length costs nothing.
[[nodiscard]] bool takeAnswerByte(AnswerWordReader& reader, char byte, int& value);

// Ends the input. Returns true when it cut a word short, and then sets value to that word's
// value as takeAnswerByte would have; the reader is left before a word.
[[nodiscard]] bool endAnswerInput(AnswerWordReader& reader, int& value);
