#include "drill.h"

#include <utility>

// A row leaves the drill after this many right answers in a row.
constexpr int kRightInARow = 2;

void startDrill(Drill& drill, const Review& review) {
  drill = Drill{};
  drill.left = missedRows(review, drill.rows);
}

void putDrillRow(Drill& drill, QuizQuestion& question) {
  const std::size_t row = drill.rows[drill.next % drill.left];
  drill.next = (drill.next + 1) % drill.left;
  question.candidates[static_cast<std::size_t>(question.correctPosition - 1)] = row;
  question.correctIndex = row;
}

QuestionSource drillingFrom(const QCodeTable& table, Drill& drill, RandomGenerator random) {
  return [&table, &drill, random = std::move(random)] {
    QuizQuestion question = drawQuestion(table, random);
    putDrillRow(drill, question);
    return question;
  };
}

void countDrillAnswer(Drill& drill, const QuizQuestion& question, bool right) {
  const std::size_t row = question.correctIndex;
  drill.streak[row] = right ? drill.streak[row] + 1 : 0;
  if (drill.streak[row] < kRightInARow) {
    return;
  }
  std::size_t at = 0;
  while (at < drill.left && drill.rows[at] != row) {
    ++at;
  }
  if (at == drill.left) {
    return;  // left already: its question was asked again before this answer came
  }
  for (std::size_t i = at + 1; i < drill.left; ++i) {
    drill.rows[i - 1] = drill.rows[i];
  }
  --drill.left;
  if (at < drill.next) {
    --drill.next;  // the row that was to come next is still asked next
  }
  if (drill.next >= drill.left) {
    drill.next = 0;
  }
}
