// Standard input in the web page: the answers the learner types or taps, which the page
// hands over a line at a time. A read waits for the next line without blocking the page:
// Asyncify suspends the program until the page's promise resolves.

#include <emscripten.h>

#include <streambuf>

#include "platform.h"

namespace {

// Waits until the page has answers, then copies at most size of their bytes to bytes and
// returns how many; 0 when the page has closed its input.
EM_ASYNC_JS(int, readFromPage, (char* bytes, int size), {
  const answer = await Module["readFromPage"](size);
  HEAPU8.set(answer, bytes);
  return answer.length;
});

class PageInput : public std::streambuf {
 protected:
  int_type underflow() override {
    const int count = readFromPage(bytes_, static_cast<int>(sizeof bytes_));
    if (count <= 0) {
      return traits_type::eof();
    }
    setg(bytes_, bytes_, bytes_ + count);
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  char bytes_[65536] = {};  // a long paste in few round trips to the page
};

}  // namespace

std::streambuf& standardInputBuffer() {
  static PageInput buffer;
  return buffer;
}

// The page's answers cannot fail to arrive: a read ends only when the page closes its input.
const char* standardInputFailure() { return nullptr; }
