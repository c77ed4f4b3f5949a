// The quiz in a web page: the same dialogue as on the console, driven by the page's events.
// The page starts a quiz, hands over the bytes of the answers typed or tapped a piece at a
// time, and takes back what the dialogue said and where it stands, as values; it shows the
// text in its transcript as it is. Nothing here reads or writes: no streams, no files.

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <string>

#include "answer_word.h"
#include "dialogue.h"
#include "qcode_table.h"
#include "quiz_question.h"

namespace {

// The events whose text the page can take between two takes: as many as the questions it
// keeps on screen, so that a long paste is judged in full and only its end is shown.
constexpr int kKept = 200;

// The most bytes of input that the page hands over at once.
constexpr int kPieceSize = 65536;

// What one event said: the end of the block of the question asked before it (the verdict,
// the score line and the two empty lines), and what follows (the next question and the
// prompt, the results, or at the start the opening lines and the first question).
struct Said {
  std::string judged;
  std::string next;
};

struct Quiz {
  QCodeTable table = buildQCodeTable();
  // The page's generator: the C library's of this module, seeded from the clock that the
  // page hands it as the first quiz starts.
  QuestionSource nextQuestion = drawingFrom(table, [] { return std::rand(); });
  Dialogue dialogue;
  DialogueText text;
  AnswerWordReader reader;
  Said said[kKept];
  long long saidCount = 0;  // events since the page last took them; the last kKept are kept
  bool seeded = false;
  char piece[kPieceSize] = {};
};

Quiz& quiz() {
  static Quiz state;
  return state;
}

Said& nextSaid(Quiz& q) {
  Said& said = q.said[static_cast<std::size_t>(q.saidCount % kKept)];
  ++q.saidCount;
  return said;
}

// Judges one answer word's value, and asks the next question unless it ended the quiz.
void take(Quiz& q, int answer) {
  answerDialogue(q.dialogue, q.table, answer, q.text);
  Said& said = nextSaid(q);
  said.judged.assign(q.text.judged).append(q.text.gap);
  said.next.assign(q.text.next);
  if (!q.dialogue.ended) {
    askNextQuestion(q.dialogue, q.table, q.nextQuestion, q.text);
    said.next.assign(q.text.next);
  }
}

int keptCount(const Quiz& q) { return q.saidCount < kKept ? static_cast<int>(q.saidCount) : kKept; }

// Kept event i, the oldest kept first.
const Said& keptSaid(int i) {
  const Quiz& q = quiz();
  return q.said[static_cast<std::size_t>((q.saidCount - keptCount(q) + i) % kKept)];
}

}  // namespace

extern "C" {

// Starts a quiz afresh: its opening lines and first question are the one event said.
EMSCRIPTEN_KEEPALIVE void velkorinStart() {
  Quiz& q = quiz();
  if (!q.seeded) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    q.seeded = true;
  }
  q.reader = AnswerWordReader{};
  q.saidCount = 0;
  startDialogue(q.dialogue, q.table, q.nextQuestion, q.text);
  // The opening lines in a block of their own, as the page shows them, before the question.
  std::string asked;
  printQuestion(asked, q.table, q.dialogue.question);
  asked += '>';
  Said& said = nextSaid(q);
  said.judged.assign(q.text.next, 0, q.text.next.size() - asked.size());
  said.next.assign(asked);
}

// The buffer that the page writes the next piece of input into, and its size.
EMSCRIPTEN_KEEPALIVE char* velkorinPiece() { return quiz().piece; }
EMSCRIPTEN_KEEPALIVE int velkorinPieceSize() { return kPieceSize; }

// Reads the first count bytes of the piece, judging each word that a byte ends, and stops
// after the word that ends the quiz. Returns how many bytes were read.
EMSCRIPTEN_KEEPALIVE int velkorinFeed(int count) {
  Quiz& q = quiz();
  int value = 0;
  for (int at = 0; at < count && at < kPieceSize; ++at) {
    if (!q.dialogue.ended && takeAnswerByte(q.reader, q.piece[at], value)) {
      take(q, value);
    }
    if (q.dialogue.ended) {
      return at + 1;
    }
  }
  return count;
}

// The events said since the page last took them, of which the last kKept are kept, and
// the texts of kept event i, the oldest kept first.
// The count as a double, which JavaScript's numbers are.
EMSCRIPTEN_KEEPALIVE double velkorinSaidCount() { return static_cast<double>(quiz().saidCount); }
EMSCRIPTEN_KEEPALIVE int velkorinSaidKept() { return keptCount(quiz()); }
EMSCRIPTEN_KEEPALIVE const char* velkorinSaidJudged(int i) { return keptSaid(i).judged.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* velkorinSaidNext(int i) { return keptSaid(i).next.c_str(); }
EMSCRIPTEN_KEEPALIVE void velkorinSaidTaken() { quiz().saidCount = 0; }

// Where the dialogue stands: the last verdict (0 none, 1 right, 2 wrong), the tallies, the
// text of the right option after a wrong answer, whether the results have been said, and
// the question asked now, its text and that of option 1 to 5. Each text is the table's view
// of a whole string literal, so a NUL ends it.
EMSCRIPTEN_KEEPALIVE int velkorinVerdict() {
  switch (quiz().dialogue.verdict) {
    case Verdict::None:
      return 0;
    case Verdict::Right:
      return 1;
    case Verdict::Wrong:
      return 2;
  }
  return 0;
}
// As doubles, which JavaScript's numbers are: exact up to 2^53 answers.
EMSCRIPTEN_KEEPALIVE double velkorinOk() { return static_cast<double>(quiz().dialogue.ok); }
EMSCRIPTEN_KEEPALIVE double velkorinWrong() { return static_cast<double>(quiz().dialogue.wrong); }
EMSCRIPTEN_KEEPALIVE const char* velkorinRightText() {
  const Quiz& q = quiz();
  return optionText(q.table[q.dialogue.judged.correctIndex], q.dialogue.judged.direction).data();
}
EMSCRIPTEN_KEEPALIVE int velkorinEnded() { return quiz().dialogue.ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* velkorinQuestion() {
  const Quiz& q = quiz();
  return askedText(q.table[q.dialogue.question.correctIndex], q.dialogue.question.direction).data();
}
EMSCRIPTEN_KEEPALIVE const char* velkorinOption(int number) {
  const Quiz& q = quiz();
  const int position = number < 1 ? 1 : number > kOptionCount ? kOptionCount : number;
  return optionText(q.table[optionRow(q.dialogue.question, position)],
                    q.dialogue.question.direction)
      .data();
}

}  // extern "C"
