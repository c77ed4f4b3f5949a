/*
 * Builds the failure line in a fixed stack buffer and hands it to the stream whole; the reason is
 * either passed in or fetched first from a describer.
 */
#include "failure.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

const char* failureText(Failure failure) {
  switch (failure) {
    case Failure::ReadError:
      return "read error";
    case Failure::WriteError:
      return "write error";
    case Failure::MemoryExhausted:
      return "memory exhausted";
  }
  return "failure";
}

}  // namespace

void reportFailure(std::ostream& err, Failure failure, const char* reason) {
  // Formed in place, so that reporting cannot fail for memory, and written in one call, so
  // that the line cannot interleave with another writer's.
  char line[sizeof "velkorin: memory exhausted: " + kFailureReasonSize];
  std::size_t length = 0;
  const auto append = [&line, &length](const char* text, std::size_t most) {
    const std::size_t n = std::min(std::strlen(text), most);
    std::copy_n(text, n, line + length);
    length += n;
  };
  append("velkorin: ", sizeof line);
  append(failureText(failure), sizeof line);
  if (reason[0] != '\0') {
    append(": ", sizeof line);
    // At most 199 characters, so the longest line is 10 + 16 + 2 + 199 and the line feed, 228 of
    // the 229 bytes in line.
    append(reason, kFailureReasonSize - 1);
  }
  line[length++] = '\n';
  err.write(line, static_cast<std::streamsize>(length));
  err.flush();
}

void reportLastFailure(std::ostream& err, Failure failure,
                       const FailureDescriber& describeFailure) {
  char reason[kFailureReasonSize];
  // Asked before anything is written, since the write to err could itself replace the system's
  // last error.
  describeFailure(reason, sizeof reason);
  reportFailure(err, failure, reason);
}
