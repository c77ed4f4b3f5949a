// The console's standard input and output as stream buffers over the platform's calls.

#include <cstdio>
#include <streambuf>

#include "failure.h"
#include "platform.h"

namespace {

// Standard input one byte at a time: a byte is handed on as soon as it is read, so a word
// typed at a terminal or sent down a pipe is read at once, and nothing is kept but the bytes
// at hand. The reason for a failed read is taken at once, before anything else can change
// errno.
class StandardInput : public std::streambuf {
 public:
  const char* failure() const { return failed_ ? reason_ : nullptr; }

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
    endLineAfterInterrupt();
    return EOF;
  }

  // At a terminal the interrupt leaves the cursor after the prompt and the echoed ^C: what
  // follows, the results, begins on a line of its own. Nothing waits in standard output's
  // buffer, which the prompt flushed before the read.
  void endLineAfterInterrupt() {
    if (interrupted() && !lineEnded_) {
      lineEnded_ = true;
      if (outputIsTerminal()) {
        standardOutputBuffer().sputc('\n');
      }
    }
  }

  char bytes_[3] = {};  // a byte, or the first bytes of a byte order mark that was none
  bool atStart_ = true;
  bool lineEnded_ = false;
  bool failed_ = false;
  char reason_[kFailureReasonSize] = "";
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

StandardInput& input() {
  static StandardInput buffer;
  return buffer;
}

}  // namespace

std::streambuf& standardInputBuffer() { return input(); }

const char* standardInputFailure() { return input().failure(); }

std::streambuf& standardOutputBuffer() {
  static StandardOutput buffer;
  return buffer;
}
