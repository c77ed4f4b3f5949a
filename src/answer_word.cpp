#include "answer_word.h"

#include <algorithm>
#include <istream>
#include <limits>

namespace {

using Traits = std::istream::traits_type;

bool isSeparator(Traits::int_type c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(Traits::int_type c) { return c >= '0' && c <= '9'; }

}  // namespace

int readAnswerWord(std::istream& in) {
  // Read from the stream buffer itself, so that a word of any length costs one call a
  // character rather than a sentry; snextc takes the character at hand and returns the next.
  std::streambuf& input = *in.rdbuf();
  Traits::int_type c = input.sgetc();
  while (isSeparator(c)) {
    c = input.snextc();
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = input.snextc();
  }
  // Clamped so that a number too large for int can neither end the quiz nor name an option.
  constexpr long long kMax = std::numeric_limits<int>::max();
  constexpr long long kMin = std::numeric_limits<int>::min();
  long long magnitude = 0;  // kept at most one past kMax, so it never overflows
  for (; isDigit(c); c = input.snextc()) {
    magnitude = std::min(magnitude * 10 + (c - '0'), kMax + 1);
  }
  while (!Traits::eq_int_type(c, Traits::eof()) && !isSeparator(c)) {
    c = input.snextc();
  }
  return static_cast<int>(negative ? std::max(-magnitude, kMin) : std::min(magnitude, kMax));
}
