#pragma once
// The fixed table of Q codes and their Slovak explanations that the quiz drills.

#include <array>
#include <cstddef>
#include <string>

// Number of rows in the table; valid row indices are 0 to kQCodeCount - 1.
constexpr std::size_t kQCodeCount = 27;

// One row of the table: a Q code and what it means.
struct QCodeEntry {
  std::string code;     // three upper-case letters, the first always 'Q'
  std::string meaning;  // a question, one tab and the reply; row 18 is a single description
};

// The rows, addressed by index alone: the code "QSO" stands at both 17 and 18.
using QCodeTable = std::array<QCodeEntry, kQCodeCount>;

// Returns the table, its rows in ascending order of code and each text its own copy.
QCodeTable buildQCodeTable();
