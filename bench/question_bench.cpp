// Micro-benchmarks of drawing one question and printing it into a stream that discards.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <vector>

#include "qcode_table.h"
#include "quiz_question.h"

namespace {

// Takes every byte and keeps none, so that only the formatting is measured.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*s*/, std::streamsize n) override { return n; }
};

void drawOneQuestion(benchmark::State& state) {
  const QCodeTable table = buildQCodeTable();
  std::srand(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(drawQuestion(table));
  }
}
BENCHMARK(drawOneQuestion);

void printOneQuestion(benchmark::State& state) {
  const QCodeTable table = buildQCodeTable();
  std::srand(1);
  std::vector<QuizQuestion> questions(1024);
  for (QuizQuestion& question : questions) {
    question = drawQuestion(table);
  }
  NullBuffer discard;
  std::ostream out(&discard);
  std::size_t next = 0;
  for (auto _ : state) {
    printQuestion(out, table, questions[next++ % questions.size()]);
  }
}
BENCHMARK(printOneQuestion);

}  // namespace
