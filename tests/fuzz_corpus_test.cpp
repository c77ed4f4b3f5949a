#include <gtest/gtest.h>

#include <cstddef>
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
// fuzzer runs it.
TEST(FuzzCorpus, EveryInputGivesAWholeDialogue) {
  int inputs = 0;
  for (const auto& file : std::filesystem::directory_iterator(VELKORIN_CORPUS_DIR)) {
    std::ifstream stream(file.path(), std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(stream), {}};
    EXPECT_EQ(dialogueFault(input), "") << file.path().filename().string();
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
         const std::size_t at = s.find("OK: ");
         return s.erase(at, s.find("\n\n\n", at) + 3 - at);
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
