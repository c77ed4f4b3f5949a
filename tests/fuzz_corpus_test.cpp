#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform.h"
#include "qcode_table.h"
#include "quiz_loop.h"
#include "seeded_generator.h"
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
  const std::string input = "1 2 0";
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(runQuiz(table, drawingFrom(table, seededGenerator(3)),
                    {in, out, err, nullptr, describeLastFailure}),
            0);
  const std::string good = out.str();
  ASSERT_EQ(transcriptFault(good, input), "");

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
    EXPECT_NE(transcriptFault(c.change(good), input), "") << c.name;
  }
  // The verdicts must follow the answers given.
  int accepted = 0;  // of the five answers to the second question, those judged as 2 was
  for (const char* other : {"1 1 0", "1 2 0", "1 3 0", "1 4 0", "1 5 0"}) {
    accepted += transcriptFault(good, other).empty() ? 1 : 0;
  }
  EXPECT_LT(accepted, 5) << "the verdicts were not checked against the answers";
  EXPECT_NE(transcriptFault(good, "1 2 4 0"), "") << "results before the input's end";
  EXPECT_NE(transcriptFault(good, "1"), "") << "questions after the input's end";
}

}  // namespace
