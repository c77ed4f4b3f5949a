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

#ifndef _WIN32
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
#endif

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

// The first bytes of the UTF-8 text, at most most of them, cut at a whole character.
std::string firstCharacters(const std::string& text, std::size_t most) {
  std::size_t kept = text.size() < most ? text.size() : most;
  while (kept > 0 && kept < text.size() &&
         (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  return text.substr(0, kept);
}

// Standard output's handle set to handle while it lives, as for a program started with it.
class StandardOutputHandle {
 public:
  explicit StandardOutputHandle(HANDLE handle) : saved_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    SetStdHandle(STD_OUTPUT_HANDLE, handle);
  }
  ~StandardOutputHandle() { SetStdHandle(STD_OUTPUT_HANDLE, saved_); }
  StandardOutputHandle(const StandardOutputHandle&) = delete;
  StandardOutputHandle& operator=(const StandardOutputHandle&) = delete;

 private:
  HANDLE saved_;
};

// A failed write is told by the system's own text in the language of the system (UTF-8,
// whatever the code pages), not by the C runtime's English; a text longer than the room is
// cut short at a whole character.
TEST(DescribeLastFailure, NamesTheSystemsErrorOfTheFailedWrite) {
  const std::string want = systemText(ERROR_INVALID_HANDLE);
  ASSERT_FALSE(want.empty());
  {
    const StandardOutputHandle closed(nullptr);
    errno = EBADF;  // what the C runtime would say
    EXPECT_FALSE(writeStandardOutput("1\n", 2));
  }
  EXPECT_EQ(lastFailure(64), want);
  EXPECT_EQ(lastFailure(8), firstCharacters(want, 7));
}

// A pipe that accepts nothing, as a write to one full in no-wait mode: a failure, told as
// gnulib tells it, with the C runtime's text since the system names none.
TEST(WriteStandardOutput, FailsWhereAWriteAcceptsNothing) {
  const std::wstring name = L"\\\\.\\pipe\\velkorin-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                         PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 16, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  const HANDLE client = CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  DWORD mode = PIPE_NOWAIT;
  ASSERT_NE(SetNamedPipeHandleState(client, &mode, nullptr, nullptr), 0);
  bool wrote = true;
  {
    const StandardOutputHandle full(client);
    const std::string answers(1 << 20, '1');  // far more than the pipe holds
    wrote = writeStandardOutput(answers.data(), answers.size());
  }
  CloseHandle(client);
  CloseHandle(server);
  EXPECT_FALSE(wrote) << "a write that accepted nothing was taken for a good one";
  EXPECT_EQ(lastFailure(64), std::strerror(ENOSPC));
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

// Runs closeStandardOutput with standard output's descriptor already closed, or not; puts
// standard output back afterwards and returns what closeStandardOutput said.
bool closedWith(bool alreadyClosed) {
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

// Under MSVC too, whose C runtime would end the program through its handler of invalid
// parameters at a close of a descriptor that is not open: the test sets no handler.
TEST(CloseStandardOutput, SaysWhetherTheCloseSucceeded) {
  EXPECT_TRUE(closedWith(false));
  EXPECT_FALSE(closedWith(true)) << "a close that failed was taken for a good one";
#ifdef _WIN32
  EXPECT_EQ(lastFailure(64), systemText(ERROR_INVALID_HANDLE));
#endif
}

}  // namespace
