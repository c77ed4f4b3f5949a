// The quiz in a web page: the same dialogue as on the console, driven by the page's events.
// The page starts a quiz or a drill of what it missed, hands over the bytes of the answers
// typed or tapped a piece at a time, and takes back what the dialogue said and where it
// stands, as values: the text of its transcript, the live region's line, the question asked,
// the review's counts and the table's rows. Nothing here reads or writes: no streams, no
// files.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "answer_word.h"
#include "dialogue.h"
#include "drill.h"
#include "qcode_table.h"
#include "quiz_question.h"
#include "review.h"
#include "study_table.h"

// The module's allocator, for its size: memory is fixed, and every text of the page has room
// for its longest once the first quiz has started (begin), so nothing is allocated after
// that and a block freed is never needed again. Each block is taken from the top of what was
// taken before; memory exhausted, the module traps.
extern "C" {
extern unsigned char __heap_base;

// The first byte that no block holds: the heap's top.
static std::size_t heapTop = reinterpret_cast<std::size_t>(&__heap_base);

void* malloc(std::size_t size) {
  constexpr std::size_t kAlign = 16;
  const std::size_t at = (heapTop + kAlign - 1) & ~(kAlign - 1);
  if (size > __builtin_wasm_memory_size(0) * 65536 - at) {
    __builtin_trap();
  }
  heapTop = at + size;
  return reinterpret_cast<void*>(at);
}

void free(void* /*block*/) {}
}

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

// The page's generator: the C library's of this module, seeded from the page's clock, the
// one that the page hands it, as the first quiz starts.
int pageRandom() { return std::rand(); }

struct Quiz;
Quiz& quiz();

// The quiz, or a drill of what it missed: one dialogue, its questions drawn from the whole
// table, or for a drill each with a row that it drills, as drillingFrom draws them. One
// source for both keeps the module small.
struct Quiz {
  QCodeTable table = buildQCodeTable();
  RandomGenerator random = pageRandom;
  Drill drill;
  bool drilling = false;
  QuestionSource questions = [] {
    Quiz& q = quiz();
    QuizQuestion question = drawQuestion(q.table, q.random);
    if (q.drilling) {
      putDrillRow(q.drill, question);
    }
    return question;
  };
  Review review;  // of the quiz or drill running, or the one that ended last
  std::array<std::size_t, kQCodeCount> missed{};
  Dialogue dialogue;
  DialogueText text;
  AnswerWordReader reader;
  Said said[kKept];
  long long saidCount = 0;  // events since the page last took them; the last kKept are kept
  bool seeded = false;
  std::string announced;  // what the live region says, until the page asks again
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

// Starts the quiz or the drill: its opening lines and first question are the one event said.
void begin(Quiz& q, bool drilling) {
  const bool first = !q.seeded;
  if (first) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    q.seeded = true;
  }
  q.drilling = drilling;
  q.review = Review{};
  q.reader = AnswerWordReader{};
  q.saidCount = 0;
  startDialogue(q.dialogue, q.table, q.questions, q.text);
  if (first) {
    // Room for the longest of each kept text, made once: the dialogue has made its own, and a
    // block that a text outgrew would never be reused. The opening lines, which the first
    // event keeps with the judged texts, and the live region's line, the verdict and the
    // score said shorter, are each shorter than a verdict with its score.
    for (Said& said : q.said) {
      said.judged.reserve(q.text.judged.capacity() + q.text.gap.capacity());
      said.next.reserve(q.text.next.capacity());
    }
    q.announced.reserve(q.text.judged.capacity());
  }
  // The opening lines in a block of their own, as the page shows them, before the question.
  const std::size_t opening = openingLines().size();
  Said& said = nextSaid(q);
  said.judged.assign(q.text.next, 0, opening);
  said.next.assign(q.text.next, opening, std::string::npos);
}

// Judges one answer word's value and counts it, and asks the next question unless it ended
// the quiz, or the drill has no row left, which ends it with the results.
void take(Quiz& q, int answer) {
  answerDialogue(q.dialogue, q.table, answer, q.text);
  Said& said = nextSaid(q);
  said.judged.assign(q.text.judged).append(q.text.gap);
  said.next.assign(q.text.next);
  if (q.dialogue.ended) {
    return;
  }
  const bool right = q.dialogue.verdict == Verdict::Right;
  countAnswer(q.review, q.dialogue.judged, answer, right);
  if (q.drilling) {
    countDrillAnswer(q.drill, q.dialogue.judged, right);
    if (q.drill.left == 0) {
      endDialogue(q.dialogue, q.text);
      said.next.assign(q.text.next);
      return;
    }
  }
  askNextQuestion(q.dialogue, q.table, q.questions, q.text);
  said.next.assign(q.text.next);
}

int keptCount(const Quiz& q) { return q.saidCount < kKept ? static_cast<int>(q.saidCount) : kKept; }

// Kept event i, the oldest kept first.
const Said& keptSaid(int i) {
  const Quiz& q = quiz();
  return q.said[static_cast<std::size_t>((q.saidCount - keptCount(q) + i) % kKept)];
}

// A row of the table by the index the page gives, kept inside the table.
const QCodeEntry& rowAt(int row) {
  const std::size_t at = row < 0 ? 0 : static_cast<std::size_t>(row);
  return quiz().table[at < kQCodeCount ? at : kQCodeCount - 1];
}

// The review's counts for a row by the index the page gives, kept inside the table.
const RowReview& reviewOf(int row) {
  return quiz().review.rows[static_cast<std::size_t>(&rowAt(row) - quiz().table.data())];
}

}  // namespace

// Each of the page's calls, exported by a short name of its own: the module's size is
// counted against a budget, and its export names are in it.
#define EXPORTED(name) __attribute__((export_name(name)))

extern "C" {

// Starts a quiz afresh, with a review that counts from nothing.
EXPORTED("start") void velkorinStart() { begin(quiz(), false); }

// Starts a drill of the rows that the quiz or drill that ended last missed. Returns 1, or 0
// when it missed none and nothing starts.
EXPORTED("startDrill") int velkorinStartDrill() {
  Quiz& q = quiz();
  if (!q.dialogue.ended || missedRows(q.review, q.missed) == 0) {
    return 0;
  }
  startDrill(q.drill, q.review);
  begin(q, true);
  return 1;
}

// The buffer that the page writes the next piece of input into, and its size.
EXPORTED("piece") char* velkorinPiece() { return quiz().piece; }
EXPORTED("pieceSize") int velkorinPieceSize() { return kPieceSize; }

// Reads the first count bytes of the piece, judging each word that a byte ends, and stops
// after the word that ends the quiz. Returns how many bytes were read.
EXPORTED("feed") int velkorinFeed(int count) {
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

// The blocks of questions that the page keeps, which is also as many events as it is handed.
EXPORTED("keptTurns") int velkorinKeptTurns() { return kKept; }

// The events said since the page last took them, of which the last kKept are kept, and
// the texts of kept event i, the oldest kept first.
// The count as a double, which JavaScript's numbers are.
EXPORTED("saidCount") double velkorinSaidCount() { return static_cast<double>(quiz().saidCount); }
EXPORTED("saidKept") int velkorinSaidKept() { return keptCount(quiz()); }
EXPORTED("saidJudged") const char* velkorinSaidJudged(int i) { return keptSaid(i).judged.c_str(); }
EXPORTED("saidNext") const char* velkorinSaidNext(int i) { return keptSaid(i).next.c_str(); }
EXPORTED("saidTaken") void velkorinSaidTaken() { quiz().saidCount = 0; }

// What the live region says now: the last verdict and the score, or the results.
EXPORTED("announcement") const char* velkorinAnnouncement() {
  Quiz& q = quiz();
  q.announced.clear();
  sayAnnouncement(q.announced, q.dialogue, q.table);
  return q.announced.c_str();
}

// Whether the results have been said, and the question asked now, its text and that of
// option 1 to 5. Each text is the table's view of a whole string literal, so a NUL ends it.
EXPORTED("ended") int velkorinEnded() { return quiz().dialogue.ended ? 1 : 0; }
EXPORTED("question") const char* velkorinQuestion() {
  const Quiz& q = quiz();
  return askedText(q.table[q.dialogue.question.correctIndex], q.dialogue.question.direction).data();
}
EXPORTED("option") const char* velkorinOption(int number) {
  const Quiz& q = quiz();
  const int position = number < 1 ? 1 : number > kOptionCount ? kOptionCount : number;
  return optionText(q.table[optionRow(q.dialogue.question, position)],
                    q.dialogue.question.direction)
      .data();
}

// The rows of the table, 0 to velkorinRowCount() - 1: each one's code and meaning, and where
// its question ends: at the tab before its reply, or at its end for the row that is one
// description.
EXPORTED("rowCount") int velkorinRowCount() { return static_cast<int>(kQCodeCount); }
EXPORTED("rowCode") const char* velkorinRowCode(int row) { return rowAt(row).code.data(); }
EXPORTED("rowMeaning") const char* velkorinRowMeaning(int row) { return rowAt(row).meaning.data(); }
EXPORTED("questionEnd") int velkorinRowQuestionEnd(int row) {
  const char* const meaning = rowAt(row).meaning.data();  // a NUL follows each text
  int end = 0;
  while (meaning[end] != '\0' && meaning[end] != '\t') {
    ++end;
  }
  return end;
}
// The review of the quiz or drill that ended last: how many rows were missed and which,
// most-missed first (velkorinReviewMissed counts them afresh); for any row, how often it
// was asked and answered wrong, and how often instead the option of row named was chosen,
// or for named velkorinRowCount(), a number that named no option. As doubles, which JavaScript's
// numbers are.
EXPORTED("missed") int velkorinReviewMissed() {
  Quiz& q = quiz();
  return static_cast<int>(missedRows(q.review, q.missed));
}
EXPORTED("missedRow") int velkorinReviewRow(int i) {
  return static_cast<int>(quiz().missed[static_cast<std::size_t>(i) % kQCodeCount]);
}
EXPORTED("asked") double velkorinReviewAsked(int row) {
  return static_cast<double>(reviewOf(row).asked);
}
EXPORTED("wrong") double velkorinReviewWrong(int row) {
  return static_cast<double>(reviewOf(row).wrong);
}
EXPORTED("chose") double velkorinReviewChose(int row, int named) {
  const RowReview& counted = reviewOf(row);
  return static_cast<double>(named >= 0 && named < static_cast<int>(kQCodeCount)
                                 ? counted.chose[static_cast<std::size_t>(named)]
                                 : counted.noOption);
}

// How far the heap is taken, which the page's tests watch: nothing may take more of it once
// the first quiz has started.
EXPORTED("heapTop") int velkorinHeapTop() { return static_cast<int>(heapTop); }

}  // extern "C"
