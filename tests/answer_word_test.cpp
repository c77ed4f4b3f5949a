#include "answer_word.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace {

TEST(ReadAnswerWord, ConvertsLikeAtoiAndLeavesTheSeparatorAfterTheWord) {
  const std::string zeros(1 << 20, '0');
  const std::string nines(1 << 20, '9');
  static const struct {
    std::string input;
    int value;
    std::string rest;  // what the read leaves in the input
  } kCases[] = {
      {"3", 3, ""},
      {"3\n", 3, "\n"},
      {"3x 5", 3, " 5"},
      {"3.9\t0", 3, "\t0"},
      {"+3", 3, ""},
      {"-3", -3, ""},
      {"0003", 3, ""},
      {"12 4", 12, " 4"},
      {"\n\n \t\v\f\r7 ", 7, " "},
      {"0", 0, ""},
      {"00", 0, ""},
      {"-0", 0, ""},
      {"+0", 0, ""},
      {"abc", 0, ""},
      {"?\n", 0, "\n"},
      {"-", 0, ""},
      {"+x1", 0, ""},
      {"x3", 0, ""},
      {"- 3", 0, " 3"},
      {"+-3", 0, ""},
      {"0x3", 0, ""},
      // The characters either side of the digits, '/' and ':', are no digits.
      {"1:", 1, ""},
      {"7/ 2", 7, " 2"},
      {":3", 0, ""},
      {"/5", 0, ""},
      {"", 0, ""},
      {" \n ", 0, ""},
      {zeros + "3 1", 3, " 1"},
      // Outside the range of int: the nearest end of it, never 0 and never an option number.
      {"2147483647", 2147483647, ""},
      {"2147483648", 2147483647, ""},
      {"4294967299", 2147483647, ""},
      {"-2147483648", -2147483647 - 1, ""},
      {"-2147483649", -2147483647 - 1, ""},
      {"-4294967293", -2147483647 - 1, ""},
      {"99999999999999999999999", 2147483647, ""},
      {nines + "x 2", 2147483647, " 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.input.substr(0, 24)));
    std::istringstream in(c.input);
    EXPECT_EQ(readAnswerWord(in), c.value);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest);
  }
}

}  // namespace
