#include "session.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(KeepsWindowOpen, OnlyWhenAloneOnTheConsoleReadingAndWritingItAndNoWriteFailed) {
  static const struct {
    ConsoleFacts facts;
    bool writeFailed;
    bool keep;
  } kCases[] = {
      {{true, true, true}, false, true},      // started by a double click
      {{true, true, true}, true, false},      // a write failed: the program stops at once
      {{true, false, true}, false, false},    // alone, but its input is a pipe or a file
      {{true, true, false}, false, false},    // alone, but its output goes to a file
      {{false, true, true}, false, false},    // from a Command Prompt, which keeps the window
      {{false, false, false}, false, false},  // no console of its own, or not Windows
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(keepsWindowOpen(c.facts, c.writeFailed), c.keep)
        << "alone " << c.facts.aloneOnConsole << ", input the console " << c.facts.inputIsConsole
        << ", output the console " << c.facts.outputIsConsole << ", write failed " << c.writeFailed;
  }
}

TEST(PrintEnterPrompt, WritesItsLine) {
  std::ostringstream out;
  printEnterPrompt(out);
  EXPECT_EQ(out.str(), "Stlac Enter pre ukoncenie\n");
}

}  // namespace
