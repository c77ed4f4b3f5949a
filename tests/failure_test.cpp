/*
 * Checks that reportFailure puts its whole line on the stream in a single write, and leaves out
 * the colon and reason when the reason is empty. The ostream writes into an unbuffered counter, so
 * the tally equals the calls the stream made on it.
 */
#include "failure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>

namespace {

// Counts the calls that write to it, and keeps what they wrote.
class CountingOutput : public std::streambuf {
 public:
  std::string text;
  int writes = 0;

 protected:
  // No put area is ever set, so a character put singly lands here at once and counts as a write of
  // its own.
  int_type overflow(int_type c) override {
    ++writes;
    text.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    ++writes;
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }
};

TEST(ReportFailure, WritesItsWholeLineInOneCall) {
  // Must stay longer than kFailureReasonSize - 1, or nothing would be cut.
  const std::string longReason(1000, 'r');
  const std::string cut =
      "velkorin: write error: " + std::string(kFailureReasonSize - 1, 'r') + "\n";
  static const struct {
    Failure failure;
    const char* reason;
    std::string line;
  } kCases[] = {
      {Failure::WriteError, "No space left on device",
       "velkorin: write error: No space left on device\n"},
      {Failure::ReadError, "Input/output error", "velkorin: read error: Input/output error\n"},
      {Failure::ReadError, "", "velkorin: read error\n"},
      {Failure::MemoryExhausted, "", "velkorin: memory exhausted\n"},
  };
  for (const auto& c : kCases) {
    CountingOutput buffer;
    std::ostream err(&buffer);
    reportFailure(err, c.failure, c.reason);
    EXPECT_EQ(buffer.text, c.line);
    EXPECT_EQ(buffer.writes, 1) << c.line;
  }
  // A reason too long for the line is cut, and the line still ends.
  CountingOutput buffer;
  std::ostream err(&buffer);
  reportFailure(err, Failure::WriteError, longReason.c_str());
  EXPECT_EQ(buffer.writes, 1);
  EXPECT_EQ(buffer.text, cut);
}

}  // namespace
