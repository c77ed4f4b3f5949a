#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <sstream>
#include <string>

#include "answer_word.h"
#include "quiz_loop.h"
#include "seeded_generator.h"

// Counts the allocations made while counting is on, for the test that no answer allocates.
namespace {
bool countingAllocations = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  allocations += countingAllocations ? 1 : 0;
  for (;;) {  // as the library's own: the new handler, while one is set, until memory comes
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
      return memory;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

// The library's nothrow form would allocate elsewhere than the plain form above, which
// std::stable_sort's buffer then gives back to the delete below.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace {

const QCodeTable& table() {
  static const QCodeTable kTable = buildQCodeTable();
  return kTable;
}

// QRQ asked, with QRO QRP QRQ QRS QRU offered; only 3 is right.
const QuizQuestion kQrq = {3, QuizDirection::CodeToMeaning, {6, 7, 8, 9, 11}, 8};
// The first QSO row's meaning asked; both QSO rows offered, at 1 and 3.
const QuizQuestion kQsoBoth = {1, QuizDirection::MeaningToCode, {17, 4, 18, 12, 26}, 17};

QuestionSource alternating() {
  return [next = 0]() mutable { return next++ % 2 == 0 ? kQrq : kQsoBoth; };
}

std::string asked(const QuizQuestion& question) {
  std::string text;
  printQuestion(text, table(), question);
  return text + '>';
}

// The events one at a time: what each says in which part, and the values the page shows.
TEST(Dialogue, SaysEachEventInItsPartsAndKeepsTheValuesShown) {
  const QuestionSource source = alternating();
  Dialogue dialogue;
  DialogueText text;
  startDialogue(dialogue, table(), source, text);
  EXPECT_EQ(text.judged + "|" + text.gap, "|");
  EXPECT_EQ(text.next, "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n" + asked(kQrq));
  EXPECT_EQ(dialogue.verdict, Verdict::None);
  EXPECT_FALSE(dialogue.ended);

  answerDialogue(dialogue, table(), 3, text);
  EXPECT_EQ(text.judged, "Spravne !\nOK: 1  ZLE: 0\n\n");
  EXPECT_EQ(text.gap, "\n");
  EXPECT_EQ(text.next, "");
  EXPECT_EQ(dialogue.verdict, Verdict::Right);
  EXPECT_EQ(dialogue.judged.correctIndex, kQrq.correctIndex);
  askNextQuestion(dialogue, table(), source, text);
  EXPECT_EQ(text.judged + "|" + text.gap + "|" + text.next, "||" + asked(kQsoBoth));
  EXPECT_EQ(dialogue.question.correctIndex, kQsoBoth.correctIndex);

  // The other QSO row answers for the one asked; a number past the options is wrong.
  answerDialogue(dialogue, table(), 3, text);
  EXPECT_EQ(dialogue.verdict, Verdict::Right);
  askNextQuestion(dialogue, table(), source, text);
  answerDialogue(dialogue, table(), 6, text);
  EXPECT_EQ(text.judged,
            "ZLE !, Spravne je: Mam (mozete) vysielat rychlejsie?\tVysielajte rychlejsie.\n"
            "OK: 2  ZLE: 1\n\n");
  EXPECT_EQ(dialogue.verdict, Verdict::Wrong);
  EXPECT_EQ(dialogue.ok * 10 + dialogue.wrong, 21);
  askNextQuestion(dialogue, table(), source, text);

  answerDialogue(dialogue, table(), 0, text);
  EXPECT_EQ(text.judged + "|" + text.gap + "|" + text.next, "||Vysledky:\nOK  2\nZLE 1\n");
  EXPECT_TRUE(dialogue.ended);
  EXPECT_EQ(dialogue.verdict, Verdict::Wrong);  // the last answer judged, still shown

  // A new dialogue starts from nothing; the end of input says the results too.
  startDialogue(dialogue, table(), source, text);
  EXPECT_EQ(dialogue.ok + dialogue.wrong, 0);
  EXPECT_EQ(dialogue.verdict, Verdict::None);
  endDialogue(dialogue, text);
  EXPECT_EQ(text.next, "Vysledky:\nOK  0\nZLE 0\n");
  EXPECT_TRUE(dialogue.ended);
}

// Once started, the dialogue allocates nothing, however long it runs and whatever it says:
// its memory stays the same from the first answer on.
TEST(Dialogue, AllocatesNothingAfterTheStart) {
  const QuestionSource source = drawingFrom(table(), seededGenerator(7));
  Dialogue dialogue;
  DialogueText text;
  startDialogue(dialogue, table(), source, text);
  countingAllocations = true;
  for (int answer = 0; answer < 20000; ++answer) {
    answerDialogue(dialogue, table(), answer % 7 + 1, text);  // right and wrong, 6 and 7 too
    askNextQuestion(dialogue, table(), source, text);
  }
  answerDialogue(dialogue, table(), 0, text);
  countingAllocations = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(dialogue.ok + dialogue.wrong, 20000);
}

// The whole dialogue driven by bytes as they come, as the page drives it, in pieces.
std::string fedInPieces(const std::string& input, unsigned seed, std::mt19937& random) {
  const QuestionSource source = drawingFrom(table(), seededGenerator(seed));
  Dialogue dialogue;
  DialogueText text;
  std::string said;
  const auto say = [&] { said += text.judged + text.gap + text.next; };
  const auto take = [&](int answer) {
    answerDialogue(dialogue, table(), answer, text);
    say();
    if (!dialogue.ended) {
      askNextQuestion(dialogue, table(), source, text);
      say();
    }
  };
  startDialogue(dialogue, table(), source, text);
  say();
  AnswerWordReader reader;
  int value = 0;
  std::size_t at = 0;
  while (at < input.size() && !dialogue.ended) {
    const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 7)(random);
    for (const char byte : input.substr(at, piece)) {
      if (!dialogue.ended && takeAnswerByte(reader, byte, value)) {
        take(value);
      }
    }
    at += piece;
  }
  if (!dialogue.ended && endAnswerInput(reader, value)) {
    take(value);
  }
  if (!dialogue.ended) {
    endDialogue(dialogue, text);
    say();
  }
  return said;
}

// The console's loop over streams and the dialogue fed pieces of bytes say the same, byte for
// byte, for inputs of every kind of word, with the same questions.
TEST(Dialogue, FedInPiecesSaysWhatTheConsoleSays) {
  std::mt19937 random(20261225);
  const std::string alphabet = "0123456789 \n\t\r-+x:";
  for (int run = 0; run < 2000; ++run) {
    std::string input;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 60)(random);
    for (std::size_t k = 0; k < length; ++k) {
      input += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    SCOPED_TRACE(::testing::PrintToString(input));
    const auto seed = static_cast<unsigned>(run);
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runQuiz(table(), drawingFrom(table(), seededGenerator(seed)),
                      {in, out, err, nullptr, nullptr}),
              0);
    ASSERT_EQ(fedInPieces(input, seed, random), out.str());
  }
}

}  // namespace
