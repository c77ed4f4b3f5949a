#pragma once
// The quiz dialogue on streams, as the console holds it: answers read from one, the text and
// the failures written to others.

#include <functional>
#include <iosfwd>

#include "failure.h"
#include "qcode_table.h"
#include "quiz_question.h"

// Where the dialogue reads its answers and writes its text and its failures.
struct QuizStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Returns the reason for the read of in that failed, as taken when it failed ("" when the
  // system named none), or nullptr while no read has failed. A failed read ends in as its
  // end does, so that no exception has to be thrown. Empty for an input that cannot fail.
  std::function<const char*()> readFailure;
  // Gives the reason for the write to out that just failed.
  FailureDescriber describeWriteFailure;
};

// Skips separators (space, tab, line feed, vertical tab, form feed, carriage return), reads
// one word and returns its value as takeAnswerByte gives it; 0 when input ends before a word.
// The word is read past, not kept, and the separator after it stays in the input.
[[nodiscard]] int readAnswerWord(std::istream& in);

// Holds the whole quiz on streams until an answer converts to 0 or input ends, then writes
// the results; returns the exit status. Each prompt is flushed before the answer is read,
// and each of the score line's two empty lines is flushed as it is written. The status is 0,
// unless a write to out failed, which stops the quiz at once, or a read from in failed, which
// ends it like the end of input without judging the word it cut short; either returns 1 and
// writes one "velkorin: ..." line on err, for the failure that came first.
// Requires: every question nextQuestion returns was drawn for table.
[[nodiscard]] int runQuiz(const QCodeTable& table, const QuestionSource& nextQuestion,
                          const QuizStreams& streams);
