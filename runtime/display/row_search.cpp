#include "runtime/display/row_search.h"

#include <algorithm>
#include <memory>
#include <string>

namespace rt::display {
namespace {

std::string_view FirstColumn(std::string_view row) {
  return row.substr(0, row.find('\t'));
}

// The first row of those that start so in rows sorted by their first column; 0 when none does.
// Reads about twice the logarithm of `count` rows.
std::int32_t FirstInSorted(std::int32_t count, const RowText& text, const TextStart& start,
                           bool ascending) {
  // The rows from the first that does not come before the start's (in the list's direction) on.
  std::int32_t low = 1;
  std::int32_t high = count + 1;
  int placeOfHigh = 1;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    const int place = start.Place(FirstColumn(text(middle)));
    if ((ascending ? place : -place) >= 0) {
      high = middle;
      placeOfHigh = place;
    } else {
      low = middle + 1;
    }
  }
  return high <= count && placeOfHigh == 0 ? high : 0;
}

}  // namespace

const Collation& ListCollation() {
  static const std::unique_ptr<Collation> collation = MakeCollation();
  return *collation;
}

std::int32_t FindRowStartingWith(std::int32_t count, const RowText& text, std::int32_t from,
                                 std::string_view typed, const Collation& collation,
                                 RowOrder order) {
  if (typed.empty() || count <= 0 || !text) return 0;
  const std::unique_ptr<TextStart> start = collation.Start(typed);
  if (from < 1 || from > count) from = 1;
  if (order == RowOrder::Unknown) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t row = (from - 1 + i) % count + 1;
      if (start->Place(FirstColumn(text(row))) == 0) return row;
    }
    return 0;
  }
  // The rows that start so are together: from `from` when it is one of them, else from the first.
  const std::int32_t first = FirstInSorted(count, text, *start, order == RowOrder::Ascending);
  if (first != 0 && from > first && start->Place(FirstColumn(text(from))) == 0) return from;
  return first;
}

std::int32_t TypedSearch::Typed(std::string_view letter, Clock::time_point now, std::int32_t count,
                                const RowText& text, std::int32_t selected, RowOrder order) {
  if (letter.empty()) return 0;
  const bool goesOn = !typed_.empty() && now - last_ < kPause;
  typed_ = goesOn ? typed_ + std::string(letter) : std::string(letter);
  last_ = now;
  bool oneLetter = typed_.size() % letter.size() == 0;
  for (std::size_t at = 0; oneLetter && at < typed_.size(); at += letter.size()) {
    oneLetter = std::string_view(typed_).substr(at, letter.size()) == letter;
  }
  const std::int32_t from = goesOn && !oneLetter ? std::max(selected, 1) : selected + 1;
  return FindRowStartingWith(count, text, from, oneLetter ? letter : std::string_view(typed_),
                             collation_, order);
}

}  // namespace rt::display
