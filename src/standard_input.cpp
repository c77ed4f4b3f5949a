#include <cstdio>
#include <exception>
#include <streambuf>

#include "platform.h"

namespace {

// Thrown out of the buffer on a failed read; the istream that catches it sets badbit, and
// errno still holds the reason.
struct ReadFailed : std::exception {};

// Standard input one byte at a time: getc returns as soon as a byte is there, so a word
// typed at a terminal or sent down a pipe is read at once, and nothing is kept but the byte
// at hand. The C library's error indicator tells a failed read from the end of input.
class StandardInput : public std::streambuf {
 protected:
  int_type underflow() override {
    const int c = std::getc(stdin);
    if (c == EOF) {
      if (std::ferror(stdin) != 0) {
        throw ReadFailed{};
      }
      return traits_type::eof();
    }
    byte_ = traits_type::to_char_type(c);
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
  }

 private:
  char byte_ = 0;
};

}  // namespace

std::streambuf& standardInputBuffer() {
  static StandardInput buffer;
  return buffer;
}
