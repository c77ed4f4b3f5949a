// Micro-benchmarks of drawing one question and saying it into a string that is reused.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "qcode_table.h"
#include "quiz_question.h"
#include "session.h"

namespace {

void drawOneQuestion(benchmark::State& state) {
  const QCodeTable table = buildQCodeTable();
  // The fixed seed restarts std::rand at the same sequence on every run, so timings can be
  // compared.
  std::srand(1);
  const RandomGenerator random = consoleRandom;  // as the console draws
  for (auto _ : state) {
    benchmark::DoNotOptimize(drawQuestion(table, random));
  }
}
BENCHMARK(drawOneQuestion);

void printOneQuestion(benchmark::State& state) {
  const QCodeTable table = buildQCodeTable();
  std::srand(1);
  const RandomGenerator random = consoleRandom;
  // Filled before the timed loop, so that only printing is measured, over questions of varied
  // length.
  std::vector<QuizQuestion> questions(1024);
  for (QuizQuestion& question : questions) {
    question = drawQuestion(table, random);
  }
  std::string text;
  std::size_t next = 0;
  for (auto _ : state) {
    // clear() keeps the capacity, so once text has held the longest question, later passes need
    // not allocate.
    text.clear();
    printQuestion(text, table, questions[next++ % questions.size()]);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(printOneQuestion);

}  // namespace
