// The texts that the web page takes from the dialogue's library: the live region's line and
// the table to study.
#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"
#include "study_table.h"

namespace {

const QCodeTable& table() {
  // Built on the first call and kept, so both tests read the same table.
  static const QCodeTable kTable = buildQCodeTable();
  return kTable;
}

// QRQ asked, options QRO QRP QRQ QRS QRU: 3 is right.
const QuizQuestion kQrq = {3, QuizDirection::CodeToMeaning, {6, 7, 8, 9, 11}, 8};
// QRQ's meaning asked, options by code: 1 is right.
const QuizQuestion kQrqMeaning = {1, QuizDirection::MeaningToCode, {8, 7, 6, 9, 11}, 8};

TEST(Announcement, SaysTheVerdictAndScoreOrTheResultsInOneLine) {
  std::size_t next = 0;
  // The count is captured by reference, so it must outlive the source. The start draws kQrq, and
  // the two questions then alternate.
  const QuestionSource source = [&next] { return next++ % 2 == 0 ? kQrq : kQrqMeaning; };
  Dialogue dialogue;
  DialogueText text;
  std::string said;
  startDialogue(dialogue, table(), source, text);
  sayAnnouncement(said, dialogue, table());
  EXPECT_EQ(said, "") << "before the first answer";
  EXPECT_EQ(text.next.substr(0, openingLines().size()), openingLines());
  EXPECT_EQ(openingLines(), "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n");
  struct Step {
    int answer;
    const char* said;
  };
  // The score carries over from step to step. 7 lies past the five options and counts as wrong,
  // taking ZLE from 1 to 2; 0 ends the dialogue and leaves the score alone. The tab inside a
  // meaning is expected as a space, which keeps the announcement on one line.
  const Step steps[] = {
      {3, "Spravne ! OK 1, ZLE 0."},
      {2, "ZLE !, Spravne je: QRQ OK 1, ZLE 1."},
      {7,
       "ZLE !, Spravne je: Mam (mozete) vysielat rychlejsie? Vysielajte rychlejsie. OK 1, ZLE 2."},
      {0, "Vysledky: OK 1, ZLE 2."},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.answer);
    answerDialogue(dialogue, table(), step.answer, text);
    // Asking first puts the next question in place, so the announcement has to speak of the answer
    // just judged, not of the question now open.
    if (!dialogue.ended) {
      askNextQuestion(dialogue, table(), source, text);
    }
    // The mark shows that the announcement is appended and what the string already held is kept.
    said = "|";
    sayAnnouncement(said, dialogue, table());
    EXPECT_EQ(said, std::string("|") + step.said);
  }
}

TEST(StudyTable, GivesEachRowsQuestionAndReplyAndRow18Whole) {
  EXPECT_EQ(questionOf(table()[0]), "Aka je volacia znacka vasej stanice?");
  EXPECT_EQ(replyOf(table()[0]), "Volacia znacka mojej stanice je ...");
  EXPECT_EQ(questionOf(table()[18]), "Oznacenie radioamaterskeho spojenia");
  EXPECT_EQ(replyOf(table()[18]), "");
  for (std::size_t row = 0; row < kQCodeCount; ++row) {
    SCOPED_TRACE(row);
    const std::string meaning(table()[row].meaning);
    // Joining the parts with a tab must give back the meaning exactly, so a lost or doubled
    // character fails. Row 18 has an empty reply and gets no tab.
    const std::string parts = std::string(questionOf(table()[row])) +
                              (row == 18 ? "" : "\t" + std::string(replyOf(table()[row])));
    EXPECT_EQ(parts, meaning);
  }
}

}  // namespace
