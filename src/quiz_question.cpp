/*
 * Turns numbers from the caller's generator into a question made of row indices, and looks the
 * texts up in the table when the question is printed. The direction drawn with the question picks
 * opposite sides of an entry for the question line and its options.
 */
#include "quiz_question.h"

#include <utility>

static_assert(kOptionCount < 10, "printQuestion writes each option number as one digit");

namespace {

// The next value of random reduced to 0 .. range - 1; no rejection, no retry.
std::size_t nextBelow(const RandomGenerator& random, std::size_t range) {
  // The range must not be 0. A value of 13 with range 5 gives 3.
  return static_cast<std::size_t>(random()) % range;  // a generator's value is never negative
}

}  // namespace

std::size_t optionRow(const QuizQuestion& question, int position) {
  return question.candidates[static_cast<std::size_t>(position - 1)];
}

// Each value is drawn in a statement of its own, which fixes the order. First values 7, 3 and 30
// give position 3, MeaningToCode and row 3 for option 1.
QuizQuestion drawQuestion(const QCodeTable& table, const RandomGenerator& random) {
  QuizQuestion question{};
  question.correctPosition = static_cast<int>(nextBelow(random, kOptionCount)) + 1;
  question.direction =
      nextBelow(random, 2) == 0 ? QuizDirection::CodeToMeaning : QuizDirection::MeaningToCode;
  for (std::size_t& candidate : question.candidates) {
    candidate = nextBelow(random, table.size());
  }
  // Must follow the loop: until then the candidates are all 0.
  question.correctIndex = optionRow(question, question.correctPosition);
  return question;
}

QuestionSource drawingFrom(const QCodeTable& table, RandomGenerator random) {
  // The source owns the generator but only refers to the table.
  return [&table, random = std::move(random)] { return drawQuestion(table, random); };
}

void printQuestion(std::string& text, const QCodeTable& table, const QuizQuestion& question) {
  text += "Otazka> ";
  text += askedText(table[question.correctIndex], question.direction);
  text += '\n';
  // Counts up as a character; a tenth option would show ':'.
  char number = '1';
  for (const std::size_t row : question.candidates) {
    text += number++;
    text += ". ";
    text += optionText(table[row], question.direction);
    text += '\n';
  }
}

std::string_view askedText(const QCodeEntry& entry, QuizDirection direction) {
  return direction == QuizDirection::CodeToMeaning ? entry.code : entry.meaning;
}

std::string_view optionText(const QCodeEntry& entry, QuizDirection direction) {
  return direction == QuizDirection::CodeToMeaning ? entry.meaning : entry.code;
}
