#include "quiz_loop.h"

#include <istream>
#include <ostream>
#include <string>

#include "answer_word.h"
#include "dialogue.h"

namespace {

// Writes each part of text that says something, flushing it before the next; returns
// whether out is still good.
bool say(std::ostream& out, const DialogueText& text) {
  for (const std::string* part : {&text.judged, &text.gap, &text.next}) {
    if (!part->empty() && out) {
      out.write(part->data(), static_cast<std::streamsize>(part->size()));
      out.flush();
    }
  }
  return static_cast<bool>(out);
}

}  // namespace

int readAnswerWord(std::istream& in) {
  // Read from the stream buffer itself, so that a word of any length costs one call a
  // character rather than a sentry; snextc takes the character at hand and returns the next.
  using Traits = std::istream::traits_type;
  std::streambuf& input = *in.rdbuf();
  AnswerWordReader reader;
  int value = 0;
  for (Traits::int_type c = input.sgetc();; c = input.snextc()) {
    if (Traits::eq_int_type(c, Traits::eof())) {
      return endAnswerInput(reader, value) ? value : 0;
    }
    if (takeAnswerByte(reader, Traits::to_char_type(c), value)) {
      return value;  // the separator that ended the word stays in the input
    }
  }
}

int runQuiz(const QCodeTable& table, const QuestionSource& nextQuestion,
            const QuizStreams& streams) {
  Dialogue dialogue;
  DialogueText text;
  startDialogue(dialogue, table, nextQuestion, text);
  const char* readReason = nullptr;
  while (say(streams.out, text) && !dialogue.ended) {
    const int answer = readAnswerWord(streams.in);
    readReason = streams.readFailure ? streams.readFailure() : nullptr;
    if (readReason != nullptr) {
      endDialogue(dialogue, text);
    } else {
      answerDialogue(dialogue, table, answer, text);
      if (!dialogue.ended && say(streams.out, text)) {
        askNextQuestion(dialogue, table, nextQuestion, text);
      }
    }
  }
  // One line, for the failure that came first: a read fails only while out is good.
  if (readReason != nullptr) {
    reportFailure(streams.err, Failure::ReadError, readReason);
    return 1;
  }
  if (!streams.out) {
    reportLastFailure(streams.err, Failure::WriteError, streams.describeWriteFailure);
    return 1;
  }
  return 0;
}
