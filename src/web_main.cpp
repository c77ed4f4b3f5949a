// The quiz in a web page: the same dialogue as on the console, its input from the page's
// answer field and buttons, its output shown in the page's transcript, and a new quiz
// whenever the learner asks for one after the results.

#include <emscripten.h>

#include <iostream>
#include <streambuf>

#include "platform.h"
#include "qcode_table.h"
#include "quiz_loop.h"

namespace {

// Hands count bytes of the dialogue to the page, which shows them as they are.
EM_JS(void, writeToPage, (const char* bytes, int count),
      { Module["writeToPage"](HEAPU8.slice(bytes, bytes + count)); });

// Tells the page that the quiz has ended, then waits until the learner starts a new one.
EM_ASYNC_JS(void, waitForNewQuiz, (), { await Module["quizEnded"](); });

// The dialogue's output, handed to the page whenever the dialogue flushes it, as it does
// before every read, or when 1 KiB has gathered.
class PageOutput : public std::streambuf {
 public:
  PageOutput() { setp(bytes_, bytes_ + sizeof bytes_); }

 protected:
  int_type overflow(int_type c) override {
    send();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      sputc(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    send();
    return 0;
  }

 private:
  void send() {
    writeToPage(pbase(), static_cast<int>(pptr() - pbase()));
    setp(bytes_, bytes_ + sizeof bytes_);
  }

  char bytes_[1024] = {};
};

}  // namespace

int main() {
  const QCodeTable table = buildQCodeTable();
  seedRandomFromClock();
  std::istream in(&standardInputBuffer());
  PageOutput page;
  std::ostream out(&page);
  for (;;) {
    runQuiz(table, drawingFrom(table),
            {in, out, std::cerr, standardInputFailure, describeLastFailure});
    out.flush();
    waitForNewQuiz();
    // A new quiz starts from the answers given after this point: what was typed past the
    // 0 that ended this one is dropped, as the page drops what it still held.
    in.ignore(in.rdbuf()->in_avail());
  }
}
