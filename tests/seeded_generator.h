#pragma once
// A generator of the tests' own, so that a test knows its questions without reseeding the
// process's std::rand.

#include <random>

#include "quiz_question.h"

// Returns a generator that gives the values of std::minstd_rand seeded with seed (each below
// 2^31 - 1), the same for the same seed.
inline RandomGenerator seededGenerator(unsigned seed) {
  return [engine = std::minstd_rand(seed)]() mutable { return static_cast<int>(engine()); };
}
