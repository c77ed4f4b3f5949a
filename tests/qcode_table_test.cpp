/*
 * Pins the table that buildQCodeTable returns in three ways: against a second copy of its texts,
 * by rules of form that hold for the rows, and by the lengths of its extreme meanings. Each test
 * builds its own table, so the tests share no state and can run in any order. A changed letter
 * fails the first test, while the other two tell whether the form or a length went with it.
 */
#include "qcode_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The table as a learner must be taught it, row by row: code, question, reply (none for
// row 18, a single description). Written out here once more, so that a changed character
// anywhere in the program's table fails the test that names its row.
const struct {
  const char* code;
  const char* question;
  const char* reply;
} kTaught[] = {
    {"QRA", "Aka je volacia znacka vasej stanice?", "Volacia znacka mojej stanice je ..."},
    {"QRB", "Aka je vzdialenost medzi nasimi stanicami?",
     "Vzdialenost medzi nasimi stanicami je ... km."},
    {"QRG", "Aka je moja frekvencia?", "Vasa frekvencia je ... kHz (MHz)."},
    {"QRL", "Ste zamestnany (zaneprazdneny)?", "Som zamestnany (zaneprazdneny)."},
    {"QRM", "Ste ruseny inymi stanicami?", "Som ruseny inymi stanicami."},
    {"QRN", "Ste ruseny atmosferickymi poruchami?", "Som ruseny atmosferickymi poruchami."},
    {"QRO", "Mam (mozete) zvysit vysielaci vykon?", "Zvyste vysielaci vykon."},
    {"QRP", "Mam (mozete) znizit vysielaci vykon?", "Znizte vysielaci vykon."},
    {"QRQ", "Mam (mozete) vysielat rychlejsie?", "Vysielajte rychlejsie."},
    {"QRS", "Mam (mozem) vysielat pomalsie?", "Vysielajte pomalsie."},
    {"QRT", "Mam prestat vysielat?", "Prestante vysielat."},
    {"QRU", "Mate pre mna nieco?", "Nemam pre vas nic."},
    {"QRV", "Ste pripraveny?", "Som pripraveny."},
    {"QRX", "Mam cakat kedy ma zavolate?", "Cakajte ... min (hod). Zavolam vas o ..."},
    {"QRZ", "Kto ma vola?", "Vola vas ..."},
    {"QSB", "Kolisa sila mojho signalu?", "Sila vasho signalu kolisa."},
    {"QSL", "Mozete mi potvrdit prijem?", "Potvrdzujem prijem."},
    {"QSO", "Mozete pracovat s ... ?", "Mozem pracovat s ..."},
    {"QSO", "Oznacenie radioamaterskeho spojenia", nullptr},
    {"QSP", "Mozete sprostredkovat spravu?", "Mozem sprostredkovat spravu."},
    {"QSV", "Mam vysielat radu V?", "Vysielajte radu V."},
    {"QSX", "Budete pocuvat na frekvencii ... kHz?", "Pocuvam na ... kHz."},
    {"QSY", "Mam sa preladit na inu frekvenciu?", "Preladte sa na inu frekvenciu."},
    {"QTC", "Mate pre mna spravu?", "Mam pre vas spravu."},
    {"QTH", "Ake je vase stanovisko?", "Moje stanovisko je ..."},
    {"QTR", "Aky je presny cas?", "Presny cas je ..."},
    {"QZF", "Mam sa naladit presne na vasu frekvenciu?", "Naladte sa presne na moju frekvenciu."},
};
// Keeps the two tables the same length at compile time, so the loop below can index kTaught up to
// kQCodeCount without running past its end.
static_assert(std::size(kTaught) == kQCodeCount);

TEST(QCodeTable, HoldsEveryRowAsTaughtInOrder) {
  const QCodeTable table = buildQCodeTable();
  for (std::size_t i = 0; i < kQCodeCount; ++i) {
    const auto& taught = kTaught[i];
    // A meaning is the question and the reply joined by one tab, so row 12 must read "Ste
    // pripraveny?\tSom pripraveny."; without a reply the question stands alone, with no trailing
    // tab.
    const std::string meaning = taught.reply == nullptr
                                    ? taught.question
                                    : std::string(taught.question) + '\t' + taught.reply;
    EXPECT_EQ(table[i].code, taught.code) << "row " << i;
    EXPECT_EQ(table[i].meaning, meaning) << "row " << i << " (" << taught.code << ")";
  }
}

// The tab lies below the space and so fails here; the caller has to admit it separately.
bool isPrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// The empty check must come first, because front() and back() are undefined on an empty view.
bool isTrimmed(std::string_view text) {
  return !text.empty() && text.front() != ' ' && text.back() != ' ';
}

// The rules every row keeps, whatever its text: what the display and the judging rely on.
TEST(QCodeTable, EveryRowKeepsItsForm) {
  const QCodeTable table = buildQCodeTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const QCodeEntry& row = table[i];

    // An ASSERT, since the next check reads code[0] and needs a code that is not empty.
    ASSERT_EQ(row.code.size(), 3u);
    EXPECT_EQ(row.code[0], 'Q');
    EXPECT_TRUE(
        std::all_of(row.code.begin(), row.code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    if (i > 0) {
      // Equal neighbours are allowed because QSO fills both rows 17 and 18; a strict comparison
      // would fail there.
      EXPECT_LE(table[i - 1].code, row.code) << "codes out of order";
    }

    EXPECT_EQ(std::count(row.meaning.begin(), row.meaning.end(), '\t'), i == 18 ? 0 : 1);
    EXPECT_TRUE(std::all_of(row.meaning.begin(), row.meaning.end(),
                            [](char c) { return c == '\t' || isPrintableAscii(c); }));
    const std::size_t tab = row.meaning.find('\t');
    // In row 18 find gives npos, and substr(0, npos) then takes the whole meaning.
    EXPECT_TRUE(isTrimmed(row.meaning.substr(0, tab)));
    // Without this guard npos + 1 would wrap to 0 and test the whole text again as if it were a
    // reply.
    if (tab != std::string_view::npos) {
      EXPECT_TRUE(isTrimmed(row.meaning.substr(tab + 1)));
    }
  }
}

// Nothing cuts a text short or fills it out: the longest and shortest meanings, whole.
TEST(QCodeTable, MeaningsRunFrom25CharactersInRow14To88InRow1) {
  const QCodeTable table = buildQCodeTable();
  const auto byLength = [](const QCodeEntry& a, const QCodeEntry& b) {
    return a.meaning.size() < b.meaning.size();
  };
  // On a tie minmax_element gives the first shortest and the last longest, so an equally long
  // meaning can move either index below.
  const auto [shortest, longest] = std::minmax_element(table.begin(), table.end(), byLength);
  EXPECT_EQ(shortest - table.begin(), 14);
  // Row 14 is "Kto ma vola?" (12), the tab (1) and "Vola vas ..." (12), which makes 25.
  EXPECT_EQ(shortest->meaning.size(), 25u);
  EXPECT_EQ(longest - table.begin(), 1);
  EXPECT_EQ(longest->meaning.size(), 88u);
  EXPECT_EQ(table[0].meaning.size(), 72u);
}

}  // namespace
