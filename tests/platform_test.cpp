#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#endif
#ifdef _MSC_VER
#include <crtdbg.h>

#include <cstdint>
#endif
#ifndef _WIN32
#include <unistd.h>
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
// The system's text for error in UTF-8, up to its first full stop or line end.
std::string systemText(DWORD error) {
  wchar_t wide[128];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, wide, 128, nullptr);
  char utf8[512];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8,
                                        static_cast<int>(sizeof utf8), nullptr, nullptr);
  const std::string whole(utf8, bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  return whole.substr(0, whole.find_first_of(".\r\n"));
}

// The C runtime maps many system errors to EINVAL; the system's own text says more, in
// UTF-8 whatever the code pages.
TEST(DescribeLastFailure, NamesTheSystemsErrorWhereErrnoSaysInvalidArgument) {
  const std::string want = systemText(ERROR_NO_DATA);
  ASSERT_FALSE(want.empty());
  errno = EINVAL;
  _doserrno = ERROR_NO_DATA;
  EXPECT_EQ(lastFailure(64), want);
  errno = ENOSPC;  // an errno that says what happened is kept
  EXPECT_EQ(lastFailure(64), std::strerror(ENOSPC));
  // A text longer than the room is cut short, not replaced by errno's.
  errno = EINVAL;
  _doserrno = ERROR_NO_DATA;
  EXPECT_EQ(lastFailure(8), want.substr(0, 7));
  // A system error without a text of its own leaves errno's, never an empty reason.
  errno = EINVAL;
  _doserrno = 0x2000BEEF;  // an application's code, which the system has no text for
  EXPECT_EQ(lastFailure(64), std::strerror(EINVAL));
}
#endif

#ifdef _WIN32
int duplicate(int fd) { return _dup(fd); }
int restore(int from, int to) { return _dup2(from, to); }
int closeFile(int fd) { return _close(fd); }
#else
int duplicate(int fd) { return dup(fd); }
int restore(int from, int to) { return dup2(from, to); }
int closeFile(int fd) { return close(fd); }
#endif

#ifdef _MSC_VER
// The UCRT takes a close of a descriptor that is not open for a bug and ends the program
// through its handler of invalid parameters (0xC0000409). Under a handler of the thread's
// own that returns, _close fails with EBADF, as msvcrt's does; a debug build's assertion
// is not reported either.
void returnFromInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned,
                                uintptr_t) {}
class InvalidParametersReturn {
 public:
  InvalidParametersReturn()
      : handler_(_set_thread_local_invalid_parameter_handler(returnFromInvalidParameter)) {
#ifdef _DEBUG
    reportMode_ = _CrtSetReportMode(_CRT_ASSERT, 0);
#endif
  }
  ~InvalidParametersReturn() {
#ifdef _DEBUG
    _CrtSetReportMode(_CRT_ASSERT, reportMode_);
#endif
    _set_thread_local_invalid_parameter_handler(handler_);
  }
  InvalidParametersReturn(const InvalidParametersReturn&) = delete;
  InvalidParametersReturn& operator=(const InvalidParametersReturn&) = delete;

 private:
  _invalid_parameter_handler handler_;
  int reportMode_ = 0;
};
#endif

// Runs closeStandardOutput with standard output's descriptor already closed, or not; puts
// standard output back afterwards and returns what closeStandardOutput said.
bool closedWith(bool alreadyClosed) {
#ifdef _MSC_VER
  const InvalidParametersReturn invalidParametersReturn;
#endif
  std::fflush(stdout);
  const int out = 1;  // standard output's descriptor
  const int saved = duplicate(out);
  if (alreadyClosed) {
    closeFile(out);
  }
  const bool closed = closeStandardOutput();
  restore(saved, out);
  closeFile(saved);
  return closed;
}

TEST(CloseStandardOutput, SaysWhetherTheCloseSucceeded) {
  EXPECT_TRUE(closedWith(false));
  EXPECT_FALSE(closedWith(true)) << "a close that failed was taken for a good one";
}

}  // namespace
