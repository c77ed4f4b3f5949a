#include "review.h"

namespace {

// Returns whether row a comes before row b in the review: more wrong answers, then more asked.
bool comesBefore(const RowReview& a, const RowReview& b) {
  return a.wrong != b.wrong ? a.wrong > b.wrong : a.asked > b.asked;
}

}  // namespace

void countAnswer(Review& review, const QuizQuestion& question, int answer, bool right) {
  RowReview& row = review.rows[question.correctIndex];
  ++row.asked;
  if (right) {
    return;
  }
  ++row.wrong;
  if (answer >= 1 && answer <= kOptionCount) {
    ++row.chose[optionRow(question, answer)];
  } else {
    ++row.noOption;
  }
}

std::size_t missedRows(const Review& review, std::array<std::size_t, kQCodeCount>& missed) {
  std::size_t count = 0;
  for (std::size_t row = 0; row < kQCodeCount; ++row) {
    if (review.rows[row].wrong == 0) {
      continue;
    }
    // Into its place among those listed, after its equals, which come earlier in the table.
    std::size_t at = count++;
    for (; at > 0 && comesBefore(review.rows[row], review.rows[missed[at - 1]]); --at) {
      missed[at] = missed[at - 1];
    }
    missed[at] = row;
  }
  return count;
}

std::size_t alwaysRightRows(const Review& review) {
  std::size_t count = 0;
  for (const RowReview& row : review.rows) {
    count += row.asked > 0 && row.wrong == 0 ? 1 : 0;
  }
  return count;
}
