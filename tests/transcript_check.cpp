/*
 * Checks a quiz transcript by walking through it once, in step with the answers that the input
 * gives. The input is first cut into words and each word turned into an answer, while a cursor
 * over the output takes one expected piece after another and stops at the first that does not fit.
 * Lookup maps built once from the question table tell which texts belong together, and running
 * tallies are compared with each score line. The same check serves a finished transcript and a
 * quiz run in memory on string streams.
 */
#include "transcript_check.h"

#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "qcode_table.h"
#include "quiz_loop.h"
#include "seeded_generator.h"

namespace {

// For every text a question can show, the texts that its options can show for the same row.
std::map<std::string, std::set<std::string>> buildPartners() {
  std::map<std::string, std::set<std::string>> partners;
  for (const QCodeEntry& row : buildQCodeTable()) {
    partners[std::string(row.code)].emplace(row.meaning);
    partners[std::string(row.meaning)].emplace(row.code);
  }
  return partners;
}

// For every text of the table, the code of its row (a code is its own).
std::map<std::string, std::string> buildCodes() {
  std::map<std::string, std::string> codes;
  for (const QCodeEntry& row : buildQCodeTable()) {
    codes[std::string(row.code)] = row.code;
    codes[std::string(row.meaning)] = row.code;
  }
  return codes;
}

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What a word answers: 0 (it ends the quiz), an option number 1 to 5, or -1 for any other
// number. Worked out from the digits as written, with no arithmetic, so no size overflows.
int answerOf(const std::string& word) {
  // At most one sign is passed over: "+05" goes on to give 5, "-3" gives -1, and "--3" has no
  // digit after its first sign and gives 0.
  std::size_t pos = word.empty() || (word[0] != '-' && word[0] != '+') ? 0 : 1;
  const bool negative = pos == 1 && word[0] == '-';
  while (pos < word.size() && word[pos] == '0') {
    ++pos;
  }
  std::size_t end = pos;
  while (end < word.size() && word[end] >= '0' && word[end] <= '9') {
    ++end;
  }
  // No digit is left after the zeros: "0", "-0" and "abc" all end here.
  if (end == pos) {
    return 0;
  }
  // The leading zeros are gone, so the first digit is 1 to 9 and a second one means at least 10.
  // What follows the digits is ignored: "3x" gives 3, "12" gives -1.
  if (negative || end - pos > 1 || word[pos] > '5') {
    return -1;
  }
  return word[pos] - '0';
}

// The answers that input gives, word by word, up to the end of input.
std::vector<int> answersOf(const std::string& input) {
  std::vector<int> answers;
  std::string word;
  // One round past the last character closes a word that no separator follows; the size is tested
  // first, so input[pos] is not read there. "2 x" gives 2, 0.
  for (std::size_t pos = 0; pos <= input.size(); ++pos) {
    if (pos == input.size() || isSeparator(input[pos])) {
      if (!word.empty()) {
        answers.push_back(answerOf(word));
      }
      word.clear();
    } else {
      word.push_back(input[pos]);
    }
  }
  return answers;
}

// Reads a transcript from the front, one expected piece at a time.
struct Reader {
  const std::string& text;
  std::size_t pos = 0;

  bool take(const std::string& literal) {
    // On a mismatch pos stays put, so the caller can try another piece, and a fault names the byte
    // where the expected piece should begin.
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

std::string transcriptFault(const std::string& output, const std::string& input, bool drill) {
  static const std::map<std::string, std::set<std::string>> kPartners = buildPartners();
  static const std::map<std::string, std::string> kCodes = buildCodes();
  const std::vector<int> answers = answersOf(input);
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
    // The side is told by length alone: a text of three bytes counts as a code, so a meaning of
    // that length would be taken for one.
    const bool askedCode = asked.size() == 3;
    bool rowOffered = false;
    std::vector<std::string> optionCodes;
    for (int k = 1; k <= 5; ++k) {
      std::string option;
      if (!in.take(std::to_string(k) + ". ") || !in.line(option)) {
        return fault(question, "no option line " + std::to_string(k));
      }
      if (kPartners.count(option) == 0 || (option.size() == 3) == askedCode) {
        return fault(question, "option not from the other side of the table: " + option);
      }
      rowOffered = rowOffered || partners->second.count(option) > 0;
      optionCodes.push_back(kCodes.at(option));
    }
    if (!rowOffered) {
      return fault(question, "the asked row is not among the options");
    }
    if (!in.take(">")) {
      return fault(question, "no prompt");
    }
    const std::size_t index = static_cast<std::size_t>(question - 1);
    // Question 1 takes answers[0]. Past the last word the answer is 0, so the end of input must
    // bring the results just as a typed 0 does.
    const int answer = index < answers.size() ? answers[index] : 0;
    const auto results = [&](int at) {
      if (!in.take("OK  " + std::to_string(ok) + "\nZLE " + std::to_string(wrong) + "\n")) {
        return fault(at, "results differ from the tallies");
      }
      return in.pos == output.size() ? "" : fault(at, "output after the results");
    };
    if (answer == 0) {
      if (!in.take("Vysledky:\n")) {
        return fault(question, "no results after an answer that ends the quiz");
      }
      return results(question);
    }
    // An answer of -1 is wrong and must not reach the index. Both texts were found in kPartners,
    // built from the same table as kCodes, so at() finds them.
    const bool right =
        answer > 0 && optionCodes[static_cast<std::size_t>(answer - 1)] == kCodes.at(asked);
    std::string named;
    if (right) {
      if (!in.take("Spravne !\n")) {
        return fault(question, "a right answer not called right");
      }
      ++ok;
    } else if (in.take("ZLE !, Spravne je: ") && in.line(named) &&
               partners->second.count(named) > 0) {
      ++wrong;
    } else {
      return fault(question, "a wrong answer without a feedback line naming the asked row");
    }
    if (!in.take("OK: " + std::to_string(ok) + "  ZLE: " + std::to_string(wrong) + "\n\n\n")) {
      return fault(question, "score line off the tallies");
    }
    // Without drill, results here are a fault, since the next round expects a question.
    if (drill && in.take("Vysledky:\n")) {
      return results(question);
    }
  }
}

std::string dialogueFault(const std::string& input) {
  static const QCodeTable kTable = buildQCodeTable();
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status =
      // Different questions for different lengths.
      runQuiz(kTable, drawingFrom(kTable, seededGenerator(static_cast<unsigned>(input.size()))),
              {in, out, err, nullptr, describeLastFailure});
  if (status != 0 || !err.str().empty()) {
    return "exit status other than 0, or a failure reported: " + err.str();
  }
  return transcriptFault(out.str(), input);
}
