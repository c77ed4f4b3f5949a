#include "study_table.h"

#include <cstddef>

namespace {

// Returns the index of the tab in meaning, or its size where it has none.
std::size_t tabIn(std::string_view meaning) {
  std::size_t at = 0;
  while (at < meaning.size() && meaning[at] != '\t') {
    ++at;
  }
  return at;
}

}  // namespace

std::string_view questionOf(const QCodeEntry& entry) {
  const std::string_view meaning = entry.meaning;
  return {meaning.data(), tabIn(meaning)};
}

std::string_view replyOf(const QCodeEntry& entry) {
  const std::string_view meaning = entry.meaning;
  const std::size_t tab = tabIn(meaning);
  return tab == meaning.size()
             ? std::string_view()
             : std::string_view(meaning.data() + tab + 1, meaning.size() - tab - 1);
}
