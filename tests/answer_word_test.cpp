#include "answer_word.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "quiz_loop.h"

namespace {

// Feeds input to reader, as it arrives in a piece, and adds the value of each word it ends
// to values.
void feed(AnswerWordReader& reader, const std::string& input, std::vector<int>& values) {
  int value = 0;
  for (const char byte : input) {
    if (takeAnswerByte(reader, byte, value)) {
      values.push_back(value);
    }
  }
}

// The values of every word in input, read from it cut into two pieces at split and then
// ended.
std::vector<int> wordValues(const std::string& input, std::size_t split) {
  AnswerWordReader reader;
  std::vector<int> values;
  feed(reader, input.substr(0, split), values);
  feed(reader, input.substr(split), values);
  int value = 0;
  if (endAnswerInput(reader, value)) {
    values.push_back(value);
  }
  return values;
}

TEST(AnswerWordReader, GivesTheSameWordsWhereverTheInputIsCut) {
  static const struct {
    std::string input;
    std::vector<int> values;
  } kCases[] = {
      {"", {}},
      {" \t\r\n\v\f", {}},
      {"3", {3}},
      {"12 4\n", {12, 4}},
      {"\r\n1\r\n0\r\n", {1, 0}},
      {"-7 +8 - + x", {-7, 8, 0, 0, 0}},
      {"3x5 0x3 1:2 7/8", {3, 0, 1, 7}},
      {"+-3 --1 1-1", {0, 0, 1}},
      {"000000000005\t2147483648 -2147483649", {5, 2147483647, -2147483647 - 1}},
      {"99999999999999999999 12345678901", {2147483647, 2147483647}},
      {std::string("1\0 2", 4), {1, 2}},  // a NUL is neither a separator nor a digit
      {"\xef\xbb\xbf"
       "1 \xc5\xa1 3",
       {0, 0, 3}},
  };
  for (const auto& c : kCases) {
    for (std::size_t split = 0; split <= c.input.size(); ++split) {
      SCOPED_TRACE(::testing::PrintToString(c.input) + " cut at " + std::to_string(split));
      EXPECT_EQ(wordValues(c.input, split), c.values);
    }
  }
}

TEST(AnswerWordReader, EndsNoWordBetweenWords) {
  AnswerWordReader reader;
  int value = 42;
  EXPECT_FALSE(endAnswerInput(reader, value));
  EXPECT_EQ(value, 42);
  std::vector<int> values;
  feed(reader, "5 ", values);
  EXPECT_FALSE(endAnswerInput(reader, value));
  EXPECT_EQ(values, std::vector<int>{5});
}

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
