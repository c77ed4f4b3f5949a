#include "review.h"

namespace {

// Sorts rows[0] to rows[count - 1] so that before comes first; a stable insertion sort, as
// there are at most kQCodeCount and equals stay in the table's order.
template <typename Before>
void sortRows(std::size_t* rows, std::size_t count, Before before) {
  for (std::size_t i = 1; i < count; ++i) {
    const std::size_t row = rows[i];
    std::size_t at = i;
    for (; at > 0 && before(row, rows[at - 1]); --at) {
      rows[at] = rows[at - 1];
    }
    rows[at] = row;
  }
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
    if (review.rows[row].wrong > 0) {
      missed[count++] = row;
    }
  }
  sortRows(missed.data(), count, [&review](std::size_t a, std::size_t b) {
    const RowReview& x = review.rows[a];
    const RowReview& y = review.rows[b];
    return x.wrong != y.wrong ? x.wrong > y.wrong : x.asked > y.asked;
  });
  return count;
}

std::size_t alwaysRightRows(const Review& review) {
  std::size_t count = 0;
  for (const RowReview& row : review.rows) {
    count += row.asked > 0 && row.wrong == 0 ? 1 : 0;
  }
  return count;
}
