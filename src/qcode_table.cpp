/*
 * Holds the quiz's texts as a compile-time array and hands them out as a table that callers index
 * by row. Two checks stop the build when the rows and the constants declared in the header drift
 * apart, so a changed row may need a changed constant. At run time the one step left is a copy of
 * views; the characters stay in the string literals.
 */
#include "qcode_table.h"

#include <algorithm>
#include <iterator>

namespace {

// Ascending by code. The two "QSO" rows stand side by side, the one with question and
// reply first. Each meaning is the question, one tab and the reply; row 18 has no tab.
// A "..." stands where the speaker would put a value.
constexpr QCodeEntry kRows[] = {
    {"QRA", "Aka je volacia znacka vasej stanice?\tVolacia znacka mojej stanice je ..."},
    {"QRB",
     "Aka je vzdialenost medzi nasimi stanicami?\tVzdialenost medzi nasimi stanicami je ... km."},
    {"QRG", "Aka je moja frekvencia?\tVasa frekvencia je ... kHz (MHz)."},
    {"QRL", "Ste zamestnany (zaneprazdneny)?\tSom zamestnany (zaneprazdneny)."},
    {"QRM", "Ste ruseny inymi stanicami?\tSom ruseny inymi stanicami."},
    {"QRN", "Ste ruseny atmosferickymi poruchami?\tSom ruseny atmosferickymi poruchami."},
    {"QRO", "Mam (mozete) zvysit vysielaci vykon?\tZvyste vysielaci vykon."},
    {"QRP", "Mam (mozete) znizit vysielaci vykon?\tZnizte vysielaci vykon."},
    {"QRQ", "Mam (mozete) vysielat rychlejsie?\tVysielajte rychlejsie."},
    {"QRS", "Mam (mozem) vysielat pomalsie?\tVysielajte pomalsie."},
    {"QRT", "Mam prestat vysielat?\tPrestante vysielat."},
    {"QRU", "Mate pre mna nieco?\tNemam pre vas nic."},
    {"QRV", "Ste pripraveny?\tSom pripraveny."},
    {"QRX", "Mam cakat kedy ma zavolate?\tCakajte ... min (hod). Zavolam vas o ..."},
    {"QRZ", "Kto ma vola?\tVola vas ..."},
    {"QSB", "Kolisa sila mojho signalu?\tSila vasho signalu kolisa."},
    {"QSL", "Mozete mi potvrdit prijem?\tPotvrdzujem prijem."},
    {"QSO", "Mozete pracovat s ... ?\tMozem pracovat s ..."},
    {"QSO", "Oznacenie radioamaterskeho spojenia"},
    {"QSP", "Mozete sprostredkovat spravu?\tMozem sprostredkovat spravu."},
    {"QSV", "Mam vysielat radu V?\tVysielajte radu V."},
    {"QSX", "Budete pocuvat na frekvencii ... kHz?\tPocuvam na ... kHz."},
    {"QSY", "Mam sa preladit na inu frekvenciu?\tPreladte sa na inu frekvenciu."},
    {"QTC", "Mate pre mna spravu?\tMam pre vas spravu."},
    {"QTH", "Ake je vase stanovisko?\tMoje stanovisko je ..."},
    {"QTR", "Aky je presny cas?\tPresny cas je ..."},
    {"QZF", "Mam sa naladit presne na vasu frekvenciu?\tNaladte sa presne na moju frekvenciu."},
};
// The array takes its size from its rows, so this ties it to the table's fixed size. With fewer
// rows the copy below would leave empty entries at the end; with more it would write past the
// table.
static_assert(std::size(kRows) == kQCodeCount, "the table must hold exactly kQCodeCount rows");

// Runs at compile time over codes and meanings alike. The QRB row sets the result: 42 characters
// of question, one tab and 45 of reply make 88.
constexpr std::size_t longestText() {
  std::size_t longest = 0;
  for (const QCodeEntry& row : kRows) {
    // The sizes leave out the literal's closing NUL.
    longest = std::max({longest, row.code.size(), row.meaning.size()});
  }
  return longest;
}
static_assert(longestText() == kLongestQCodeText, "kLongestQCodeText must be the table's longest");

}  // namespace

QCodeTable buildQCodeTable() {
  QCodeTable table;
  // Copies pointers and lengths, not text, so the returned table stays valid after this local one
  // is gone.
  std::copy(std::begin(kRows), std::end(kRows), table.begin());
  return table;
}
