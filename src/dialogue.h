#pragma once
// The quiz dialogue without I/O: a record of where it stands, and one function for each
// event that moves it on, which says the dialogue's text into a DialogueText. The console
// and the web page drive it, each with reads and writes of its own.

#include <string>
#include <string_view>

#include "qcode_table.h"
#include "quiz_question.h"

// How the answer judged last was taken.
enum class Verdict {
  None,   // no answer judged yet
  Right,  // "Spravne !"
  Wrong,  // "ZLE !, Spravne je: ..."
};

// Where the dialogue stands. The tallies are 64-bit, so that no run, however long, can
// overflow them.
struct Dialogue {
  QuizQuestion question{};  // asked now; after the end, the one asked last
  QuizQuestion judged{};    // whose answer was judged last, when verdict is not None
  Verdict verdict = Verdict::None;
  long long ok = 0;     // answers judged right
  long long wrong = 0;  // answers judged wrong
  bool ended = false;   // the results have been said
};

// What one event says, in three parts in the order said. A console writes each part and
// flushes it before the next, so that the score is on screen before the next question is
// drawn. Each event replaces all three; an empty part says nothing.
struct DialogueText {
  std::string judged;  // the verdict, the score line and an empty line
  std::string gap;     // a second empty line after the score
  std::string next;    // the next question and the prompt '>', or the results
};

// Starts dialogue afresh: says the opening lines, the first question from nextQuestion and
// the prompt. Requires: every question nextQuestion returns was drawn for table.
void startDialogue(Dialogue& dialogue, const QCodeTable& table, const QuestionSource& nextQuestion,
                   DialogueText& text);

// Takes the value of one answer word. 0 ends the dialogue with the results; any other value
// is judged, right when its option's row carries the asked row's code (a number outside 1 to
// kOptionCount is wrong), and followed by the score line and two empty lines; the next
// question is asked by askNextQuestion, once the score is out.
// Requires: dialogue started with startDialogue for table, and not ended.
void answerDialogue(Dialogue& dialogue, const QCodeTable& table, int answer, DialogueText& text);

// Says the next question from nextQuestion and the prompt, after an answer was judged.
// Requires: dialogue started with startDialogue for table and nextQuestion, and not ended.
void askNextQuestion(Dialogue& dialogue, const QCodeTable& table,
                     const QuestionSource& nextQuestion, DialogueText& text);

// Ends the dialogue at the end of its input, or at a read that failed: says the results.
// Requires: dialogue started and not ended.
void endDialogue(Dialogue& dialogue, DialogueText& text);

// Returns the opening lines, which startDialogue says before the first question.
std::string_view openingLines();

// Appends what a screen reader hears of where dialogue stands, in one short line: the last
// verdict (its tab a space) and the score, or the results; nothing before the first answer.
void sayAnnouncement(std::string& text, const Dialogue& dialogue, const QCodeTable& table);
