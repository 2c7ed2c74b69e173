#pragma once
// Typing in a list: the row that the letters typed lead to.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/collation.h"
#include "runtime/display/row_text.h"

namespace rt::display {

// How a list's rows go by their first column: in no known order, or sorted by it in the
// language's order (as the list's sort mark on its first heading says).
enum class RowOrder { Unknown, Ascending, Descending };

// The order of a list whose heading `column` (from 1; 0 = none) is marked as sorted by, `down`
// or up.
inline RowOrder OrderOfSortMark(std::int32_t column, bool down) {
  if (column != 1) return RowOrder::Unknown;
  return down ? RowOrder::Descending : RowOrder::Ascending;
}

// The order lists sort in and match their letters by: the user's language's, made once.
const Collation& ListCollation();

// The first row from `from` on (from 1, wrapping round after the last of `count` rows) whose first
// column starts with `typed` as `collation`'s language has its letters (letter case aside); 0
// when none does or nothing was typed. Rows are read through `text` one at a time: in no known
// order as far as the first that matches, in a sorted list only the few that halving the rows
// needs.
std::int32_t FindRowStartingWith(std::int32_t count, const RowText& text, std::int32_t from,
                                 std::string_view typed,
                                 const Collation& collation = ListCollation(),
                                 RowOrder order = RowOrder::Unknown);

// Letters typed into a list in quick succession are one search, as in the system's lists: each
// narrows it from the row found so far; after a pause a letter starts a new search after the
// selected row; one letter typed again and again goes on to the next row that starts with it.
class TypedSearch {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a list waits for a further letter of the same search.
  static constexpr std::chrono::milliseconds kPause{1000};

  explicit TypedSearch(const Collation& collation = ListCollation()) : collation_(collation) {}

  // The row that `letter` (one character), typed at `now`, leads to in a list of `count` rows
  // in `order` whose row `selected` is selected (0 = none); 0 when no row does.
  std::int32_t Typed(std::string_view letter, Clock::time_point now, std::int32_t count,
                     const RowText& text, std::int32_t selected,
                     RowOrder order = RowOrder::Unknown);

 private:
  const Collation& collation_;
  std::string typed_;
  Clock::time_point last_;
};

}  // namespace rt::display
