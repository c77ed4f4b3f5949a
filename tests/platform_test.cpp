#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

namespace {

TEST(KeepsWindowOpen, OnlyWhenAloneOnTheConsoleAndReadingIt) {
  static const struct {
    ConsoleFacts facts;
    bool keep;
  } kCases[] = {
      {{true, true}, true},     // started by a double click
      {{true, false}, false},   // alone, but its input is a pipe or a file
      {{false, true}, false},   // started from a Command Prompt, which keeps the window
      {{false, false}, false},  // no console of its own, or not Windows
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(keepsWindowOpen(c.facts), c.keep)
        << "alone " << c.facts.aloneOnConsole << ", input the console " << c.facts.inputIsConsole;
  }
}

TEST(PrintEnterPrompt, WritesItsLine) {
  std::ostringstream out;
  printEnterPrompt(out);
  EXPECT_EQ(out.str(), "Stlac Enter pre ukoncenie\n");
}

TEST(LastErrorReason, IsTheSystemsTextOrNothing) {
  errno = ENOSPC;
  EXPECT_EQ(lastErrorReason(), std::strerror(ENOSPC));
  errno = 0;
  EXPECT_EQ(lastErrorReason(), "");
}

}  // namespace
