#pragma once
// The table as a learner studies it: each row's code, question and reply, and the texts
// around them.

#include <string_view>

#include "qcode_table.h"

// The fixed texts of the table to study: the button that opens it, its heading, the heads of
// its three columns, and the button that goes back to the quiz.
inline constexpr char kStudyOpen[] = "Tabulka";
inline constexpr char kStudyHeading[] = "Tabulka Q kodov";
inline constexpr char kStudyCodeColumn[] = "Kod";
inline constexpr char kStudyQuestionColumn[] = "Otazka";
inline constexpr char kStudyReplyColumn[] = "Odpoved";
inline constexpr char kStudyBack[] = "Spat na kviz";

// Returns the question of entry, the meaning before its tab; the whole meaning of a row
// without a tab, which is one description.
std::string_view questionOf(const QCodeEntry& entry);

// Returns the reply of entry, the meaning after its tab; empty for a row without a tab.
std::string_view replyOf(const QCodeEntry& entry);
