#include "standard_streams.h"

#include <cstdio>

#include "failure.h"
#include "platform.h"

namespace {

// Standard input one byte at a time: a byte is handed on as soon as the platform gives it,
// so a word typed at a terminal or sent down a pipe is read at once. This buffer holds one
// byte, the first bytes of a byte order mark, or one character of a UTF-16 input in UTF-8;
// the reads under it take what has arrived, up to a block (4,096 bytes from glibc's stdio).
// The reason for a failed read is taken at once, before anything else can change errno.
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
    if (count == 0 && utf16_) {
      count = readUtf16Character();
    }
    if (count == 0) {
      const int c = utf16_ ? EOF : nextByte();
      if (c == EOF) {
        return traits_type::eof();
      }
      bytes_[count++] = traits_type::to_char_type(c);
    }
    setg(bytes_, bytes_, bytes_ + count);
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  // Reads the first bytes while they match a byte order mark: UTF-8's, as Notepad puts at
  // the start of a file, or UTF-16's little-endian one, as Notepad's "Unicode" and
  // PowerShell 5's > do, after which the input is read as UTF-16. Returns how many are kept
  // in bytes_ for the answer: none when they were a whole mark.
  std::size_t readPastByteOrderMark() {
    static const char kUtf8[] = "\xEF\xBB\xBF";
    static const char kUtf16[] = "\xFF\xFE";
    const char* mark = kUtf8;
    std::size_t count = 0;
    while (mark[count] != '\0') {
      const int c = nextByte();
      if (c == EOF) {
        return count;
      }
      const char byte = traits_type::to_char_type(c);
      if (count == 0 && byte == kUtf16[0]) {
        mark = kUtf16;
      }
      bytes_[count] = byte;
      if (byte != mark[count++]) {
        return count;
      }
    }
    utf16_ = mark == kUtf16;
    return 0;
  }

  // Reads one UTF-16 code unit, little-endian; returns it, or -1 at the end of the input or
  // halfway through a unit.
  long readUtf16Unit() {
    const int low = nextByte();
    const int high = low == EOF ? EOF : nextByte();
    if (high == EOF) {
      return low == EOF ? -1 : kReplacement;
    }
    return static_cast<long>(static_cast<unsigned>(high) << 8 | static_cast<unsigned>(low));
  }

  // Reads one character of a UTF-16 input into bytes_ as UTF-8, which the answer words are
  // read in; returns its bytes, none at the end of the input. A surrogate without its other
  // half, or a last unit cut short, is read as U+FFFD, as a decoder replaces what is no
  // character.
  std::size_t readUtf16Character() {
    long unit = heldUnit_ >= 0 ? heldUnit_ : readUtf16Unit();
    heldUnit_ = -1;
    if (unit < 0) {
      return 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long next = readUtf16Unit();
      if (next >= 0xDC00 && next <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
      } else {
        heldUnit_ = next;  // read next time, as the character it begins
        unit = kReplacement;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    return encodeUtf8(static_cast<unsigned long>(unit));
  }

  // Writes code point into bytes_ as UTF-8; returns its bytes.
  std::size_t encodeUtf8(unsigned long codePoint) {
    if (codePoint < 0x80) {
      bytes_[0] = static_cast<char>(codePoint);
      return 1;
    }
    std::size_t count = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    static const unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = count - 1; i > 0; --i) {
      bytes_[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
      codePoint >>= 6;
    }
    bytes_[0] = static_cast<char>(kLead[count] | codePoint);
    return count;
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

  static constexpr long kReplacement = 0xFFFD;  // U+FFFD REPLACEMENT CHARACTER

  char bytes_[4] = {};  // see the class
  bool atStart_ = true;
  bool utf16_ = false;  // the input began with UTF-16's byte order mark
  long heldUnit_ = -1;  // a unit read after a lone surrogate, or -1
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
