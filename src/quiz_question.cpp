/*
 * Turns std::rand values into a question made of row indices, and those indices into text.
 * drawQuestion fixes the right option's position before it draws a row, so the right answer is
 * whichever row lands there. printQuestion gets its texts from askedText and optionText, which
 * pick opposite sides of an entry.
 */
#include "quiz_question.h"

#include <cstdlib>
#include <ctime>

static_assert(kOptionCount < 10, "printQuestion writes each option number as one digit");

namespace {

// The next value of the generator reduced to 0 .. range - 1; no rejection, no retry.
std::size_t nextBelow(std::size_t range) {
  // A value of 13 with a range of 5 gives 3; a range of 0 would divide by zero.
  return static_cast<std::size_t>(std::rand()) % range;  // std::rand() is never negative
}

}  // namespace

std::size_t optionRow(const QuizQuestion& question, int position) {
  // Position 5 reads index 4; position 0 would wrap round to a huge index, which operator[] does
  // not check.
  return question.candidates[static_cast<std::size_t>(position - 1)];
}

void seedRandomFromClock() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

QuizQuestion drawQuestion(const QCodeTable& table) {
  QuizQuestion question{};
  question.correctPosition = static_cast<int>(nextBelow(kOptionCount)) + 1;
  question.direction =
      nextBelow(2) == 0 ? QuizDirection::CodeToMeaning : QuizDirection::MeaningToCode;
  for (std::size_t& candidate : question.candidates) {
    candidate = nextBelow(table.size());
  }
  // Has to follow the loop: until then each candidate is still the 0 set by the {} above.
  question.correctIndex = optionRow(question, question.correctPosition);
  return question;
}

QuestionSource drawingFrom(const QCodeTable& table) {
  return [&table] { return drawQuestion(table); };
}

void printQuestion(std::string& text, const QCodeTable& table, const QuizQuestion& question) {
  text += "Otazka> ";
  text += askedText(table[question.correctIndex], question.direction);
  text += '\n';
  char number = '1';
  for (const std::size_t row : question.candidates) {
    text += number++;
    text += ". ";
    text += optionText(table[row], question.direction);
    text += '\n';
  }
}

const std::string& askedText(const QCodeEntry& entry, QuizDirection direction) {
  return direction == QuizDirection::CodeToMeaning ? entry.code : entry.meaning;
}

const std::string& optionText(const QCodeEntry& entry, QuizDirection direction) {
  return direction == QuizDirection::CodeToMeaning ? entry.meaning : entry.code;
}
