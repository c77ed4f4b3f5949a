#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "qcode_table.h"
#include "quiz_loop.h"
#include "transcript_check.h"

namespace {

// Every input of the fuzzer's corpus, the tricky ones and any that once failed, run as the
// fuzzer runs it: the generator seeded with the input's length.
TEST(FuzzCorpus, EveryInputGivesAWholeDialogue) {
  const QCodeTable table = buildQCodeTable();
  int inputs = 0;
  for (const auto& file : std::filesystem::directory_iterator(VELKORIN_CORPUS_DIR)) {
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream stream(file.path(), std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(stream), {}};
    std::srand(static_cast<unsigned>(input.size()));
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(runQuiz(table, in, out), 0);
    EXPECT_EQ(transcriptFault(out.str()), "");
    ++inputs;
  }
  EXPECT_GE(inputs, 10);
}

TEST(TranscriptFault, FindsWhatBreaksTheDialogue) {
  const QCodeTable table = buildQCodeTable();
  std::srand(3);
  std::istringstream in("1 2 0");
  std::ostringstream out;
  runQuiz(table, in, out);
  const std::string good = out.str();
  ASSERT_EQ(transcriptFault(good), "");

  // Each change of a whole transcript that the check must catch.
  static const struct {
    const char* name;
    std::string (*change)(std::string);
  } kCases[] = {
      {"an answer echoed", [](std::string s) { return s.insert(s.find('>') + 1, "1\n"); }},
      {"a tally off", [](std::string s) { return s.replace(s.rfind("OK  ") + 4, 1, "7"); }},
      {"a score line gone",
       [](std::string s) {
         return s.erase(s.find("OK: "), s.find('\n', s.find("OK: ")) + 3 - s.find("OK: "));
       }},
      {"a text cut", [](std::string s) { return s.erase(s.find("\n1. ") + 5, 1); }},
      {"the results gone", [](std::string s) { return s.erase(s.rfind("Vysledky:")); }},
      {"a stray line", [](std::string s) { return s.append("\n"); }},
  };
  for (const auto& c : kCases) {
    EXPECT_NE(transcriptFault(c.change(good)), "") << c.name;
  }
}

}  // namespace
