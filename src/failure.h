#pragma once
// The one line on standard error that says why the program failed: "velkorin: WHAT" and,
// where the system gives one, ": REASON".

#include <cstddef>
#include <functional>
#include <iosfwd>

// What went wrong, as the failure line names it.
enum class Failure {
  ReadError,        // "read error"
  WriteError,       // "write error"
  MemoryExhausted,  // "memory exhausted"
};

// The room for a failure's reason, its closing NUL included; the system's texts are shorter.
constexpr std::size_t kFailureReasonSize = 200;

// Copies the reason for the read or write that just failed into text, size bytes with the
// closing NUL, without allocating; "" when none is known. Made from a function pointer, as
// the program's is, it allocates nothing either.
using FailureDescriber = std::function<void(char* text, std::size_t size)>;

// Writes the line "velkorin: WHAT: REASON", or "velkorin: WHAT" when reason is "", to err
// in one write, allocating nothing; a reason too long for kFailureReasonSize is cut short.
void reportFailure(std::ostream& err, Failure failure, const char* reason);

// Writes the failure line with the reason that describeFailure gives now, allocating nothing.
void reportLastFailure(std::ostream& err, Failure failure, const FailureDescriber& describeFailure);
