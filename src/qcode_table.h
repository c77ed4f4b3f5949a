#pragma once
// The fixed table of Q codes and their Slovak explanations that the quiz drills.

#include <array>
#include <cstddef>
#include <string_view>

// Number of rows in the table; valid row indices are 0 to kQCodeCount - 1.
constexpr std::size_t kQCodeCount = 27;

// Length of the longest text in the table, code or meaning, for the room that the dialogue
// makes; checked against the table at compile time.
constexpr std::size_t kLongestQCodeText = 88;

// One row of the table: a Q code and what it means.
struct QCodeEntry {
  std::string_view code;     // three upper-case letters, the first always 'Q'
  std::string_view meaning;  // a question, one tab and the reply; row 18 is a single description
};

// The rows, addressed by index alone: the code "QSO" stands at both 17 and 18.
using QCodeTable = std::array<QCodeEntry, kQCodeCount>;

// Returns the table, its rows in ascending order of code. Each text is a whole string
// literal, so a NUL follows it, and lives as long as the program.
[[nodiscard]] QCodeTable buildQCodeTable();
