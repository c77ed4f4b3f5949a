#include "transcript_check.h"

#include <cstddef>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "qcode_table.h"
#include "quiz_loop.h"

namespace {

// For every text a question can show, the texts that its options can show for the same row.
std::map<std::string, std::set<std::string>> buildPartners() {
  std::map<std::string, std::set<std::string>> partners;
  for (const QCodeEntry& row : buildQCodeTable()) {
    partners[row.code].insert(row.meaning);
    partners[row.meaning].insert(row.code);
  }
  return partners;
}

// Reads a transcript from the front, one expected piece at a time.
struct Reader {
  const std::string& text;
  std::size_t pos = 0;

  bool take(const std::string& literal) {
    if (text.compare(pos, literal.size(), literal) != 0) {
      return false;
    }
    pos += literal.size();
    return true;
  }

  bool line(std::string& into) {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      return false;
    }
    into = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
  }
};

}  // namespace

std::string transcriptFault(const std::string& output) {
  static const std::map<std::string, std::set<std::string>> kPartners = buildPartners();
  Reader in{output};
  const auto fault = [&in](int question, const std::string& what) {
    return "question " + std::to_string(question) + ", byte " + std::to_string(in.pos) + ": " +
           what;
  };
  if (!in.take("PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n")) {
    return fault(0, "not the opening lines");
  }
  long long ok = 0;
  long long wrong = 0;
  for (int question = 1;; ++question) {
    std::string asked;
    if (!in.take("Otazka> ") || !in.line(asked)) {
      return fault(question, "no question line");
    }
    const auto partners = kPartners.find(asked);
    if (partners == kPartners.end()) {
      return fault(question, "question text not from the table: " + asked);
    }
    const bool askedCode = asked.size() == 3;
    bool rowOffered = false;
    for (int k = 1; k <= 5; ++k) {
      std::string option;
      if (!in.take(std::to_string(k) + ". ") || !in.line(option)) {
        return fault(question, "no option line " + std::to_string(k));
      }
      if (kPartners.count(option) == 0 || (option.size() == 3) == askedCode) {
        return fault(question, "option not from the other side of the table: " + option);
      }
      rowOffered = rowOffered || partners->second.count(option) > 0;
    }
    if (!rowOffered) {
      return fault(question, "the asked row is not among the options");
    }
    if (!in.take(">")) {
      return fault(question, "no prompt");
    }
    if (in.take("Vysledky:\n")) {
      if (!in.take("OK  " + std::to_string(ok) + "\nZLE " + std::to_string(wrong) + "\n")) {
        return fault(question, "results differ from the tallies");
      }
      return in.pos == output.size() ? "" : fault(question, "output after the results");
    }
    std::string named;
    if (in.take("Spravne !\n")) {
      ++ok;
    } else if (in.take("ZLE !, Spravne je: ") && in.line(named) &&
               partners->second.count(named) > 0) {
      ++wrong;
    } else {
      return fault(question, "no feedback line naming the asked row");
    }
    if (!in.take("OK: " + std::to_string(ok) + "  ZLE: " + std::to_string(wrong) + "\n\n\n")) {
      return fault(question, "score line off the tallies");
    }
  }
}

std::string dialogueFault(const std::string& input) {
  static const QCodeTable kTable = buildQCodeTable();
  std::srand(static_cast<unsigned>(input.size()));  // different questions for different lengths
  std::istringstream in(input);
  std::ostringstream out;
  if (runQuiz(kTable, in, out) != 0) {
    return "exit status other than 0";
  }
  return transcriptFault(out.str());
}
