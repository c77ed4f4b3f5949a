#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>
#endif

namespace {

TEST(KeepsWindowOpen, OnlyWhenAloneOnTheConsoleReadingAndWritingIt) {
  static const struct {
    ConsoleFacts facts;
    bool keep;
  } kCases[] = {
      {{true, true, true}, true},      // started by a double click
      {{true, false, true}, false},    // alone, but its input is a pipe or a file
      {{true, true, false}, false},    // alone, but its output goes to a file: the line is lost
      {{false, true, true}, false},    // started from a Command Prompt, which keeps the window
      {{false, false, false}, false},  // no console of its own, or not Windows
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(keepsWindowOpen(c.facts), c.keep)
        << "alone " << c.facts.aloneOnConsole << ", input the console " << c.facts.inputIsConsole
        << ", output the console " << c.facts.outputIsConsole;
  }
}

std::string lastFailure(std::size_t size) {
  char text[64];
  std::memset(text, 'x', sizeof text);
  describeLastFailure(text, size);
  return text;
}

TEST(DescribeLastFailure, IsTheSystemsTextTruncatedOrNothing) {
  errno = ENOSPC;
  EXPECT_EQ(lastFailure(64), std::string(std::strerror(ENOSPC)).substr(0, 63));
  errno = ENOSPC;
  EXPECT_EQ(lastFailure(4), std::string(std::strerror(ENOSPC)).substr(0, 3));
  errno = ENOSPC;
  EXPECT_EQ(lastFailure(1), "");
  errno = 0;
  EXPECT_EQ(lastFailure(64), "");
}

#ifdef _WIN32
// The C runtime maps many system errors to EINVAL; the system's own text says more.
TEST(DescribeLastFailure, NamesTheSystemsErrorWhereErrnoSaysInvalidArgument) {
  char expected[64];
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_NO_DATA,
                 0, expected, sizeof expected, nullptr);
  const std::string want(expected, std::strcspn(expected, ".\r\n"));
  ASSERT_FALSE(want.empty());
  errno = EINVAL;
  _doserrno = ERROR_NO_DATA;
  EXPECT_EQ(lastFailure(64), want);
  errno = ENOSPC;  // an errno that says what happened is kept
  EXPECT_EQ(lastFailure(64), std::strerror(ENOSPC));
}
#endif

}  // namespace
