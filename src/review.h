#pragma once
// What one quiz's answers missed, counted by table row in room fixed from the start, however
// many answers come; and the texts that show it.

#include <array>
#include <cstddef>

#include "qcode_table.h"
#include "quiz_question.h"

// The review's texts, as the page shows them: its heading; the heads of its five columns;
// what stands for an answer whose number named no option; what was chosen instead, each
// code or kReviewNoOption (%s) with its count (%d); the line on the rows always answered
// right, with their count; and what a screen reader hears of it beside the results, with
// the count of rows missed. A page puts the values in for %s and %d.
inline constexpr char kReviewHeading[] = "Prehlad chyb";
inline constexpr char kReviewCodeColumn[] = "Kod";
inline constexpr char kReviewMeaningColumn[] = "Vyznam";
inline constexpr char kReviewAskedColumn[] = "Otazok";
inline constexpr char kReviewWrongColumn[] = "Zle";
inline constexpr char kReviewChosenColumn[] = "Namiesto toho";
inline constexpr char kReviewNoOption[] = "cislo mimo 1-5";
inline constexpr char kReviewChosenTimes[] = "%s %dx";
inline constexpr char kReviewAlwaysRight[] = "Vzdy spravne zodpovedane kody: %d";
inline constexpr char kReviewNote[] = "Pod vysledkami je prehlad chyb, chybne kody: %d.";

// The answers to the questions that asked one row.
struct RowReview {
  long long asked = 0;                         // answers judged
  long long wrong = 0;                         // of them, judged wrong
  std::array<long long, kQCodeCount> chose{};  // wrong answers by the row of the option named
  long long noOption = 0;                      // wrong answers whose number named no option
};

// One quiz's answers, by the row each question asked (the two "QSO" rows apart).
struct Review {
  std::array<RowReview, kQCodeCount> rows{};
};

// Counts one judged answer: answer is its value (not 0), given to question, and right is the
// dialogue's verdict on it.
void countAnswer(Review& review, const QuizQuestion& question, int answer, bool right);

// Writes the rows answered wrong at least once to missed, most-missed first (more wrong
// answers, then more asked, then table order); returns how many there are.
std::size_t missedRows(const Review& review, std::array<std::size_t, kQCodeCount>& missed);

// Returns how many rows were asked and always answered right.
std::size_t alwaysRightRows(const Review& review);
