#pragma once
// The quiz dialogue: questions, answers, judging, score and results, and how it reports a
// failure.

#include <cstddef>
#include <functional>
#include <iosfwd>

#include "qcode_table.h"
#include "quiz_question.h"

// Returns the next question to ask; called once before each question is shown.
using QuestionSource = std::function<QuizQuestion()>;

// Returns a source that draws each question from table with drawQuestion, as the program
// asks them. Requires: table outlives the source.
QuestionSource drawingFrom(const QCodeTable& table);

// Copies the reason for the read or write that just failed into text, size bytes with the
// closing NUL, without allocating; "" when none is known.
using FailureDescriber = void (*)(char* text, std::size_t size);

// Where the dialogue reads its answers and writes its text and its failures.
struct QuizStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  FailureDescriber describeFailure;
};

// Holds the whole quiz on streams until an answer converts to 0 or input ends, then writes
// the results; returns the exit status. That is 0, unless a write to out failed, which
// stops the quiz at once, or a read from in failed (in went bad), which ends it like the end
// of input; either failure returns 1 and is reported as one "velkorin: ..." line on err.
// Requires: every question nextQuestion returns was drawn for table.
int runQuiz(const QCodeTable& table, const QuestionSource& nextQuestion,
            const QuizStreams& streams);

// What went wrong, as the failure line names it.
enum class Failure {
  ReadError,        // "read error"
  WriteError,       // "write error"
  MemoryExhausted,  // "memory exhausted"
};

// Writes the line "velkorin: WHAT: REASON", or "velkorin: WHAT" when reason is "", to err
// in one write, allocating nothing.
void reportFailure(std::ostream& err, Failure failure, const char* reason);

// Writes the failure line with the reason that describeFailure gives now, allocating nothing.
void reportLastFailure(std::ostream& err, Failure failure, FailureDescriber describeFailure);

// Writes the line "Stlac Enter pre ukoncenie" to out and flushes it.
void printEnterPrompt(std::ostream& out);
