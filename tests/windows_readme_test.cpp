// The README.txt of the Windows ZIP quotes the program: it must say what the program says.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform.h"
#include "qcode_table.h"
#include "quiz_loop.h"
#include "seeded_generator.h"
#include "session.h"

namespace {

std::string readFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(WindowsReadme, QuotesTheProgramsOwnLines) {
  const std::string readme = readFile(VELKORIN_WINDOWS_README_TEMPLATE);
  ASSERT_FALSE(readme.empty()) << VELKORIN_WINDOWS_README_TEMPLATE;

  // What the program writes when it starts, ends and keeps its window.
  std::istringstream in("");
  std::ostringstream out;
  std::ostringstream err;
  const QCodeTable table = buildQCodeTable();
  ASSERT_EQ(runQuiz(table, drawingFrom(table, seededGenerator(1)),
                    {in, out, err, nullptr, describeLastFailure}),
            0);
  printEnterPrompt(out);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const bool quoted = line.rfind("PROGRAM", 0) == 0 || line.rfind("Odpovedaj", 0) == 0 ||
                        line.rfind("Stlac", 0) == 0;
    if (quoted) {
      const std::string text = line.substr(0, line.find_last_not_of(' ') + 1);
      EXPECT_NE(readme.find("    " + text + "\n"), std::string::npos) << text;
    }
  }
  for (const char* text : {"\"Spravne !\"", "\"ZLE !, Spravne je:\"", "\"Vysledky\""}) {
    EXPECT_NE(readme.find(text), std::string::npos) << text;
  }
  EXPECT_NE(readme.find("velkorin @PROJECT_VERSION@"), std::string::npos);
}

// The same text in Notepad and in `type` under any code page: the Slovak is written without
// diacritical marks, as the program writes it.
TEST(WindowsReadme, IsPlainAscii) {
  const std::string readme = readFile(VELKORIN_WINDOWS_README_TEMPLATE);
  ASSERT_FALSE(readme.empty()) << VELKORIN_WINDOWS_README_TEMPLATE;
  for (std::size_t at = 0; at < readme.size(); ++at) {
    const auto byte = static_cast<unsigned char>(readme[at]);
    ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f))
        << "byte " << at << ": " << int{byte};
  }
}

#ifdef VELKORIN_WINDOWS_TEXTS
TEST(WindowsReadme, EndsEveryLineWithCrLf) {
  for (const char* path : {VELKORIN_WINDOWS_TEXTS}) {
    const std::string text = readFile(path);
    ASSERT_FALSE(text.empty()) << path;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << path;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << path << ": a bare LF at byte " << at;
    }
  }
}
#endif

}  // namespace
