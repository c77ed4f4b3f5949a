#pragma once
// Draws one quiz question from the table with a generator that the caller gives, and says it.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "qcode_table.h"

// Options per question, numbered from 1.
constexpr int kOptionCount = 5;

// Which side of an entry the question line shows; the options show the other side.
enum class QuizDirection {
  CodeToMeaning,  // the question shows a code, the options show meanings
  MeaningToCode,  // the question shows a meaning, the options show codes
};

// The values drawn for one question: table indices, no text.
struct QuizQuestion {
  int correctPosition;      // option number of the right answer, 1 to kOptionCount
  QuizDirection direction;  // which side the question line shows
  std::array<std::size_t, kOptionCount> candidates;  // row shown as option k + 1 at [k]
  std::size_t correctIndex;  // row asked: always candidates[correctPosition - 1]
};

// Returns the row shown as option number position; the one place where an option number
// becomes an index. Requires: 1 <= position <= kOptionCount.
[[nodiscard]] std::size_t optionRow(const QuizQuestion& question, int position);

// Returns the next value of a generator of random numbers, never negative.
using RandomGenerator = std::function<int()>;

// Returns a new question made of exactly seven values of random, in this order: the right
// option number (1 + the value mod kOptionCount), the direction (CodeToMeaning when the
// value mod 2 is 0), then the rows of options 1 to 5 (each the value mod the table's size).
// Repeats are allowed.
[[nodiscard]] QuizQuestion drawQuestion(const QCodeTable& table, const RandomGenerator& random);

// Returns the next question to ask; called once before each question is shown.
using QuestionSource = std::function<QuizQuestion()>;

// Returns a source that draws each question from table with drawQuestion and random, as the
// program asks them. Requires: table outlives the source.
[[nodiscard]] QuestionSource drawingFrom(const QCodeTable& table, RandomGenerator random);

// Appends the question line and the five option lines, each ended by '\n', to text.
// Requires: question was drawn for table.
void printQuestion(std::string& text, const QCodeTable& table, const QuizQuestion& question);

// Returns the side of entry that the question line shows for direction.
[[nodiscard]] std::string_view askedText(const QCodeEntry& entry, QuizDirection direction);

// Returns the side of entry that an option line, and the wrong-answer line, show for direction.
[[nodiscard]] std::string_view optionText(const QCodeEntry& entry, QuizDirection direction);
