#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>
#endif

namespace {

std::string lastFailure(std::size_t size) {
  char text[64];
  std::memset(text, 'x', sizeof text);
  describeLastFailure(text, size);
  return text;
}

TEST(DescribeLastFailure, IsTheSystemsTextTruncatedOrNothing) {
  const std::string noSpace = std::strerror(ENOSPC);
  static const struct {
    int error;
    std::size_t size;
    std::size_t kept;  // characters of the text for ENOSPC; none for errno 0
  } kCases[] = {{ENOSPC, 64, 63}, {ENOSPC, 4, 3}, {ENOSPC, 1, 0}, {0, 64, 0}};
  for (const auto& c : kCases) {
    errno = c.error;
    EXPECT_EQ(lastFailure(c.size), noSpace.substr(0, c.kept))
        << "errno " << c.error << ", size " << c.size;
  }
}

#ifdef _WIN32
// The C runtime maps many system errors to EINVAL; the system's own text says more.
TEST(DescribeLastFailure, NamesTheSystemsErrorWhereErrnoSaysInvalidArgument) {
  char expected[64];
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_NO_DATA,
                 0, expected, sizeof expected, nullptr);
  const std::string want(expected, std::strcspn(expected, ".\r\n"));
  ASSERT_FALSE(want.empty());
  errno = EINVAL;
  _doserrno = ERROR_NO_DATA;
  EXPECT_EQ(lastFailure(64), want);
  errno = ENOSPC;  // an errno that says what happened is kept
  EXPECT_EQ(lastFailure(64), std::strerror(ENOSPC));
}
#endif

}  // namespace
