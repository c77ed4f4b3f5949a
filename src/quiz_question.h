#pragma once
// Draws one quiz question at random from the table and says it.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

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
std::size_t optionRow(const QuizQuestion& question, int position);

// Seeds the process-wide std::rand generator with the calendar time in seconds.
void seedRandomFromClock();

// Returns a new question made of exactly seven std::rand values, in this order: the right
// option number, the direction, then the rows of options 1 to 5. Repeats are allowed.
QuizQuestion drawQuestion(const QCodeTable& table);

// Returns the next question to ask; called once before each question is shown.
using QuestionSource = std::function<QuizQuestion()>;

// Returns a source that draws each question from table with drawQuestion, as the program
// asks them. Requires: table outlives the source.
QuestionSource drawingFrom(const QCodeTable& table);

// Appends the question line and the five option lines, each ended by '\n', to text.
// Requires: question was drawn for table.
void printQuestion(std::string& text, const QCodeTable& table, const QuizQuestion& question);

// Returns the side of entry that the question line shows for direction.
const std::string& askedText(const QCodeEntry& entry, QuizDirection direction);

// Returns the side of entry that an option line, and the wrong-answer line, show for direction.
const std::string& optionText(const QCodeEntry& entry, QuizDirection direction);
