// libFuzzer target: any bytes as the quiz's standard input. The dialogue must end, and its
// transcript must hold nothing but the program's own texts in the dialogue's order, with
// results equal to the answers judged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "qcode_table.h"
#include "quiz_loop.h"
#include "transcript_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QCodeTable kTable = buildQCodeTable();
  std::srand(static_cast<unsigned>(size));  // different questions for different lengths
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  if (runQuiz(kTable, in, out) != 0) {
    std::fputs("exit status other than 0\n", stderr);
    std::abort();
  }
  const std::string fault = transcriptFault(out.str());
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
