#include <cerrno>
#include <cstdio>
#include <streambuf>

#include "failure.h"
#include "platform.h"

namespace {

// Standard input one byte at a time: getc returns as soon as a byte is there, so a word
// typed at a terminal or sent down a pipe is read at once, and nothing is kept but the byte
// at hand. The C library's error indicator tells a failed read from the end of input; the
// reason is taken at once, before anything else can change errno.
class StandardInput : public std::streambuf {
 public:
  const char* failure() const { return failed_ ? reason_ : nullptr; }

 protected:
  int_type underflow() override {
    for (;;) {
      if (failed_ || interrupted()) {
        return traits_type::eof();
      }
      const int c = std::getc(stdin);
      if (c != EOF) {
        byte_ = traits_type::to_char_type(c);
        setg(&byte_, &byte_, &byte_ + 1);
        return traits_type::to_int_type(byte_);
      }
      if (std::ferror(stdin) == 0) {
        return traits_type::eof();
      }
      if (interrupted() || errno == EINTR) {
        // The interrupt ends the input, however the read it met ended; a read that another
        // signal cut short is tried again.
        std::clearerr(stdin);
        continue;
      }
      describeLastFailure(reason_, sizeof reason_);
      failed_ = true;
      return traits_type::eof();
    }
  }

 private:
  char byte_ = 0;
  bool failed_ = false;
  char reason_[kFailureReasonSize] = "";
};

StandardInput& buffer() {
  static StandardInput input;
  return input;
}

}  // namespace

std::streambuf& standardInputBuffer() { return buffer(); }

const char* standardInputFailure() { return buffer().failure(); }
