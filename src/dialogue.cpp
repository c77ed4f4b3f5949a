#include "dialogue.h"

#include <charconv>
#include <cstddef>
#include <iterator>

namespace {

constexpr char kOpeningLines[] = "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n";
constexpr char kWrong[] = "ZLE !, Spravne je: ";

// The most characters that appendTally writes: the 19 digits of the largest long long, and
// room for a sign that a tally never has.
constexpr std::size_t kTallySize = 20;

// Appends the decimal digits of a tally, which is never negative.
void appendTally(std::string& text, long long tally) {
  char digits[kTallySize];
  // Cannot fail: the buffer holds any long long.
  char* const end = std::to_chars(std::begin(digits), std::end(digits), tally).ptr;
  text.append(digits, end);
}

// Says the question asked now and the prompt, after which the answer is awaited.
void askQuestion(Dialogue& dialogue, const QCodeTable& table, const QuestionSource& nextQuestion,
                 std::string& text) {
  dialogue.question = nextQuestion();
  printQuestion(text, table, dialogue.question);
  text += '>';
}

// Returns whether answer names an option whose row carries the asked row's code: a right
// text offered twice is right at both numbers, and either "QSO" row answers for the other.
bool isRight(const QCodeTable& table, const QuizQuestion& question, int answer) {
  if (answer < 1 || answer > kOptionCount) {
    return false;
  }
  return table[optionRow(question, answer)].code == table[question.correctIndex].code;
}

void sayResults(Dialogue& dialogue, std::string& text) {
  text += "Vysledky:\nOK  ";
  appendTally(text, dialogue.ok);
  text += "\nZLE ";
  appendTally(text, dialogue.wrong);
  text += '\n';
  dialogue.ended = true;
}

// Makes room at once for the longest text that any event can say with the table's texts,
// so that the dialogue allocates nothing more however long it runs.
void reserveRoom(DialogueText& text) {
  constexpr std::size_t kLongest = kLongestQCodeText;  // side of an entry
  constexpr std::size_t kLine = 10;  // the most that a line of a question or the score says
                                     // beside its text and numbers: "Otazka> ", "  ZLE: "
  text.judged.reserve(sizeof kWrong + kLongest + 2 * (kLine + kTallySize));
  text.gap.reserve(1);
  text.next.reserve(sizeof kOpeningLines + (1 + kOptionCount) * (kLine + kLongest));
}

void clear(DialogueText& text) {
  text.judged.clear();
  text.gap.clear();
  text.next.clear();
}

}  // namespace

void startDialogue(Dialogue& dialogue, const QCodeTable& table, const QuestionSource& nextQuestion,
                   DialogueText& text) {
  dialogue = Dialogue{};
  clear(text);
  reserveRoom(text);
  text.next += kOpeningLines;
  askQuestion(dialogue, table, nextQuestion, text.next);
}

void answerDialogue(Dialogue& dialogue, const QCodeTable& table, int answer, DialogueText& text) {
  clear(text);
  if (answer == 0) {
    sayResults(dialogue, text.next);
    return;
  }
  dialogue.judged = dialogue.question;
  std::string& said = text.judged;
  if (isRight(table, dialogue.judged, answer)) {
    dialogue.verdict = Verdict::Right;
    ++dialogue.ok;
    said += "Spravne !\n";
  } else {
    dialogue.verdict = Verdict::Wrong;
    ++dialogue.wrong;
    said += kWrong;
    said += optionText(table[dialogue.judged.correctIndex], dialogue.judged.direction);
    said += '\n';
  }
  said += "OK: ";
  appendTally(said, dialogue.ok);
  said += "  ZLE: ";
  appendTally(said, dialogue.wrong);
  said += "\n\n";
  text.gap += '\n';
}

void askNextQuestion(Dialogue& dialogue, const QCodeTable& table,
                     const QuestionSource& nextQuestion, DialogueText& text) {
  clear(text);
  askQuestion(dialogue, table, nextQuestion, text.next);
}

void endDialogue(Dialogue& dialogue, DialogueText& text) {
  clear(text);
  sayResults(dialogue, text.next);
}

std::string_view openingLines() { return {kOpeningLines, sizeof kOpeningLines - 1}; }

void sayAnnouncement(std::string& text, const Dialogue& dialogue, const QCodeTable& table) {
  if (dialogue.ended) {
    text += "Vysledky:";
  } else if (dialogue.verdict == Verdict::Right) {
    text += "Spravne !";
  } else if (dialogue.verdict == Verdict::Wrong) {
    text += kWrong;
    for (const char c :
         optionText(table[dialogue.judged.correctIndex], dialogue.judged.direction)) {
      text += c == '\t' ? ' ' : c;
    }
  } else {
    return;
  }
  text += " OK ";
  appendTally(text, dialogue.ok);
  text += ", ZLE ";
  appendTally(text, dialogue.wrong);
  text += '.';
}
