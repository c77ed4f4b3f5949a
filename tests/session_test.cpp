#include "session.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "standard_streams.h"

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

// The console's questions follow std::srand of the calendar time in seconds: seeded again
// in the same second, the same values come.
TEST(ConsoleGenerator, FollowsStdSrandOfTheClockInSeconds) {
  const auto values = [](const auto& next) {
    std::vector<int> taken(14);
    std::generate(taken.begin(), taken.end(), next);
    return taken;
  };
  std::vector<int> drawn;
  std::time_t second = 0;
  do {  // again, should the second turn while the values are taken
    second = std::time(nullptr);
    seedRandomFromClock();
    drawn = values(consoleRandom);
  } while (std::time(nullptr) != second);
  std::srand(static_cast<unsigned>(second));
  EXPECT_EQ(drawn, values([] { return std::rand(); }));
}

TEST(PrintEnterPrompt, WritesItsLine) {
  std::ostringstream out;
  printEnterPrompt(out);
  EXPECT_EQ(out.str(), "Stlac Enter pre ukoncenie\n");
}

#if GTEST_HAS_DEATH_TEST
#ifdef _WIN32
int openForWriting(const char* path) { return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC, 0600); }
void becomeStandardOutput(int file) { _dup2(file, 1); }
// The temporary folder, %TEMP%, is the user's own.
std::string usersOwn() { return {}; }
#else
int openForWriting(const char* path) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600); }
void becomeStandardOutput(int file) { dup2(file, 1); }
// /tmp is shared by the users: a file another user's run left there cannot be written.
std::string usersOwn() { return "-" + std::to_string(getuid()); }
#endif

// What the quiz wrote but had not flushed when memory ran out reaches standard output first.
TEST(EndForLackOfMemory, WritesWhatTheQuizWroteThenItsLineAndEndsWithOne) {
  // The same name in the process that runs the statement, which may be a new one.
  const std::string path = ::testing::TempDir() + "velkorin-memory-exhausted" + usersOwn() + ".out";
  EXPECT_EXIT(
      {
        const int file = openForWriting(path.c_str());
        if (file < 0) std::abort();  // seen as a death by a signal, not as the exit expected
        becomeStandardOutput(file);
        std::ostream out(&standardOutputBuffer());
        out << "OK: 3  ZLE: ";
        endForLackOfMemory();
      },
      ::testing::ExitedWithCode(1), "velkorin: memory exhausted");
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "OK: 3  ZLE: ");
  written.close();
  std::remove(path.c_str());
}

// What waits in standard output's buffer is written before standard output is closed.
TEST(FlushAndCloseStandardOutput, WritesWhatWaitsThenCloses) {
  const std::string path = ::testing::TempDir() + "velkorin-closed" + usersOwn() + ".out";
  EXPECT_EXIT(
      {
        const int file = openForWriting(path.c_str());
        if (file < 0) std::abort();
        becomeStandardOutput(file);
        std::ostream out(&standardOutputBuffer());
        out << "Vysledky: OK  3";  // no line end, which Windows would write as CR LF
        std::_Exit(flushAndCloseStandardOutput() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "Vysledky: OK  3");
  written.close();
  std::remove(path.c_str());
}
#endif

}  // namespace
