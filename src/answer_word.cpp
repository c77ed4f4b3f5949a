#include "answer_word.h"

#include <algorithm>
#include <limits>

namespace {

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Clamped so that a number too large for int can neither end the quiz nor name an option.
constexpr long long kMax = std::numeric_limits<int>::max();
constexpr long long kMin = std::numeric_limits<int>::min();

// Returns the value of the word read so far and makes the reader ready for the next one.
int finishWord(AnswerWordReader& reader) {
  const long long magnitude = reader.magnitude;
  const int value =
      static_cast<int>(reader.negative ? std::max(-magnitude, kMin) : std::min(magnitude, kMax));
  reader = AnswerWordReader{};
  return value;
}

}  // namespace

bool takeAnswerByte(AnswerWordReader& reader, char byte, int& value) {
  using Stage = AnswerWordReader::Stage;
  if (isSeparator(byte)) {
    if (reader.stage == Stage::Between) {
      return false;
    }
    value = finishWord(reader);
    return true;
  }
  switch (reader.stage) {
    case Stage::Between:
      // A word begins: its sign, its first digit, or neither, which makes it 0.
      reader.negative = byte == '-';
      reader.stage = byte == '-' || byte == '+' || isDigit(byte) ? Stage::Number : Stage::Rest;
      if (isDigit(byte)) {
        reader.magnitude = byte - '0';
      }
      break;
    case Stage::Number:
      if (isDigit(byte)) {
        reader.magnitude = std::min(reader.magnitude * 10 + (byte - '0'), kMax + 1);
      } else {
        reader.stage = Stage::Rest;
      }
      break;
    case Stage::Rest:
      break;
  }
  return false;
}

bool endAnswerInput(AnswerWordReader& reader, int& value) {
  if (reader.stage == AnswerWordReader::Stage::Between) {
    return false;
  }
  value = finishWord(reader);
  return true;
}
