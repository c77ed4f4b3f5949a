#pragma once
// A drill of the rows that a quiz missed: the same dialogue, asking only those rows, each in
// turn, until each has been answered right twice in a row.

#include <array>
#include <cstddef>

#include "qcode_table.h"
#include "quiz_question.h"
#include "review.h"

// The drill's texts: the button that starts it, and the line that labels a drill as it
// starts, with the count of rows it drills for %d.
inline constexpr char kDrillStart[] = "Precvicit chyby";
inline constexpr char kDrillLabel[] =
    "Precvicovanie chyb, kody: %d. Kod odchadza po dvoch spravnych odpovediach za sebou.";

// Where a drill stands: the rows left, in the order they are asked, and each row's right
// answers in a row.
struct Drill {
  std::array<std::size_t, kQCodeCount> rows{};  // rows[0] to rows[left - 1] are left
  std::size_t left = 0;
  std::size_t next = 0;                   // index in rows of the row asked next
  std::array<int, kQCodeCount> streak{};  // by row: right answers in a row, 0 or 1
};

// Starts drill afresh over the rows that review counts as missed, most-missed first.
void startDrill(Drill& drill, const Review& review);

// Puts the next row left in drill into question, drawn as drawQuestion draws one, at its
// right position, and makes it the row asked; the rows are taken in turn.
// Requires: drill has a row left.
void putDrillRow(Drill& drill, QuizQuestion& question);

// Returns a source of the drill's questions: each drawn as drawQuestion draws one with
// random, its options from the whole table, with the next row left in the drill put at its
// right position, the rows taken in turn. Requires: drill has a row left whenever the source
// is called, and drill and table outlive the source.
QuestionSource drillingFrom(const QCodeTable& table, Drill& drill, RandomGenerator random);

// Takes the dialogue's verdict on the answer to question: a row answered right twice in a
// row leaves the drill; a wrong answer starts its count again.
void countDrillAnswer(Drill& drill, const QuizQuestion& question, bool right);
