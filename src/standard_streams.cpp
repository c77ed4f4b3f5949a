#include "standard_streams.h"

#include <cstdio>

#include "failure.h"
#include "platform.h"

namespace {

// Standard input one byte at a time: a byte is handed on as soon as the platform gives it,
// so a word typed at a terminal or sent down a pipe is read at once. This buffer holds one
// byte, or the first bytes of a byte order mark; the reads under it take what has arrived,
// up to a block (4,096 bytes from glibc's stdio). The reason for a failed read is taken at
// once, before anything else can change errno.
class StandardInput : public std::streambuf {
 public:
  const char* failure() const { return failed_ ? reason_ : nullptr; }
  void callAtInterrupt(void (*atInterrupt)()) { atInterrupt_ = atInterrupt; }

 protected:
  int_type underflow() override {
    std::size_t count = 0;
    if (atStart_) {
      atStart_ = false;
      count = readPastByteOrderMark();
    }
    if (count == 0) {
      const int c = nextByte();
      if (c == EOF) {
        return traits_type::eof();
      }
      bytes_[count++] = traits_type::to_char_type(c);
    }
    setg(bytes_, bytes_, bytes_ + count);
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  // Reads the first bytes while they match a UTF-8 byte order mark, as Notepad puts at the
  // start of a file; returns how many are kept in bytes_ for the answer: none when they
  // were the whole mark.
  std::size_t readPastByteOrderMark() {
    static const char kMark[] = "\xEF\xBB\xBF";
    std::size_t count = 0;
    while (count < sizeof kMark - 1) {
      const int c = nextByte();
      if (c == EOF) {
        return count;
      }
      const char byte = traits_type::to_char_type(c);
      bytes_[count] = byte;
      if (byte != kMark[count++]) {
        return count;
      }
    }
    return 0;
  }

  // Returns the next byte, or EOF when the input ends, fails or is interrupted. A read that
  // fails after the interrupt, which may have ended it so, is no failure.
  int nextByte() {
    if (!failed_ && !interrupted()) {
      bool failed = false;
      const int c = readStandardInputByte(failed);
      if (c != EOF) {
        return c;
      }
      if (failed && !interrupted()) {
        describeLastFailure(reason_, sizeof reason_);
        failed_ = true;
      }
    }
    callAtInterruptOnce();
    return EOF;
  }

  // Calls atInterrupt_, where given, the first time the input ends after an interrupt.
  void callAtInterruptOnce() {
    if (interrupted() && !calledAtInterrupt_) {
      calledAtInterrupt_ = true;
      if (atInterrupt_ != nullptr) {
        atInterrupt_();
      }
    }
  }

  char bytes_[3] = {};  // a byte, or the first bytes of a byte order mark that was none
  bool atStart_ = true;
  bool calledAtInterrupt_ = false;
  bool failed_ = false;
  char reason_[kFailureReasonSize] = "";
  void (*atInterrupt_)() = nullptr;
};

// Standard output through a buffer of its own rather than the C library's, which drops what
// it held when a write fails for a moment, as on a descriptor left non-blocking.
class StandardOutput : public std::streambuf {
 public:
  StandardOutput() { setp(bytes_, bytes_ + sizeof bytes_); }

 protected:
  int_type overflow(int_type c) override {
    if (!send()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      sputc(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return send() ? 0 : -1; }

 private:
  // Writes what gathered; returns false when this or an earlier write failed.
  bool send() {
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    failed_ = failed_ || !writeStandardOutput(pbase(), count);
    setp(bytes_, bytes_ + sizeof bytes_);
    return !failed_;
  }

  char bytes_[4096] = {};
  bool failed_ = false;
};

// Standard error without a buffer: each piece goes to the platform at once, whole.
class StandardError : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return writeStandardError(&byte, 1) ? c : traits_type::eof();
  }

  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    return writeStandardError(bytes, static_cast<std::size_t>(count)) ? count : 0;
  }
};

StandardInput& input() {
  static StandardInput buffer;
  return buffer;
}

}  // namespace

std::streambuf& standardInputBuffer() { return input(); }

const char* standardInputFailure() { return input().failure(); }

void callAtInterruptedInput(void (*atInterrupt)()) { input().callAtInterrupt(atInterrupt); }

std::streambuf& standardOutputBuffer() {
  static StandardOutput buffer;
  return buffer;
}

bool flushAndCloseStandardOutput() {
  const bool flushed = standardOutputBuffer().pubsync() == 0;
  return closeStandardOutput() && flushed;
}

std::streambuf& standardErrorBuffer() {
  static StandardError buffer;
  return buffer;
}
