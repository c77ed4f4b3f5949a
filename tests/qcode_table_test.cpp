#include "qcode_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr std::size_t kDescriptionRow = 18;  // the one meaning without a tab

bool isPrintableAscii(char c) { return c >= ' ' && c <= '~'; }

bool isTrimmed(const std::string& text) {
  return !text.empty() && text.front() != ' ' && text.back() != ' ';
}

TEST(QCodeTable, EveryRowKeepsItsForm) {
  const QCodeTable table = buildQCodeTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const QCodeEntry& row = table[i];

    ASSERT_EQ(row.code.size(), 3u);
    EXPECT_EQ(row.code[0], 'Q');
    EXPECT_TRUE(
        std::all_of(row.code.begin(), row.code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));

    const std::size_t tabs =
        static_cast<std::size_t>(std::count(row.meaning.begin(), row.meaning.end(), '\t'));
    EXPECT_EQ(tabs, i == kDescriptionRow ? 0u : 1u);
    EXPECT_TRUE(std::all_of(row.meaning.begin(), row.meaning.end(),
                            [](char c) { return c == '\t' || isPrintableAscii(c); }));

    // The question and the reply each stand whole on their side of the tab.
    const std::size_t tab = row.meaning.find('\t');
    EXPECT_TRUE(isTrimmed(row.meaning.substr(0, tab)));
    if (tab != std::string::npos) {
      EXPECT_TRUE(isTrimmed(row.meaning.substr(tab + 1)));
    }
  }
}

TEST(QCodeTable, CodesAscendAndOnlyQsoRepeats) {
  const QCodeTable table = buildQCodeTable();
  std::string codes;
  for (const QCodeEntry& row : table) {
    codes += row.code + ' ';
  }
  EXPECT_EQ(codes,
            "QRA QRB QRG QRL QRM QRN QRO QRP QRQ QRS QRT QRU QRV QRX QRZ QSB QSL QSO QSO QSP QSV "
            "QSX QSY QTC QTH QTR QZF ");
}

TEST(QCodeTable, SingledOutRowsHoldTheirExactTexts) {
  static const struct {
    std::size_t index;
    const char* code;
    const char* meaning;
    std::size_t length;
  } kCases[] = {
      {0, "QRA", "Aka je volacia znacka vasej stanice?\tVolacia znacka mojej stanice je ...", 72},
      {1, "QRB",
       "Aka je vzdialenost medzi nasimi stanicami?\tVzdialenost medzi nasimi stanicami je ... km.",
       88},
      {14, "QRZ", "Kto ma vola?\tVola vas ...", 25},
      {17, "QSO", "Mozete pracovat s ... ?\tMozem pracovat s ...", 44},
      {18, "QSO", "Oznacenie radioamaterskeho spojenia", 35},
      {26, "QZF",
       "Mam sa naladit presne na vasu frekvenciu?\tNaladte sa presne na moju frekvenciu.", 79},
  };
  const QCodeTable table = buildQCodeTable();
  for (const auto& row : kCases) {
    SCOPED_TRACE("row " + std::to_string(row.index));
    EXPECT_EQ(table[row.index].code, row.code);
    EXPECT_EQ(table[row.index].meaning, row.meaning);
    EXPECT_EQ(table[row.index].meaning.size(), row.length);
  }
}

TEST(QCodeTable, MeaningLengthsRunFromRow14ToRow1) {
  const QCodeTable table = buildQCodeTable();
  const auto byLength = [](const QCodeEntry& a, const QCodeEntry& b) {
    return a.meaning.size() < b.meaning.size();
  };
  const auto [shortest, longest] = std::minmax_element(table.begin(), table.end(), byLength);
  EXPECT_EQ(shortest - table.begin(), 14);
  EXPECT_EQ(longest - table.begin(), 1);
}

}  // namespace
