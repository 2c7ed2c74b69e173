#pragma once
// Typing in a list: the row that the letters typed lead to.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/display/row_text.h"

namespace rt::display {

// The first row from `from` on (from 1, wrapping round after the last of `count` rows) whose first
// column starts with `typed`, letter case aside; 0 when none does or nothing was typed. Rows are
// read through `text` one at a time, as far as the first that matches.
std::int32_t FindRowStartingWith(std::int32_t count, const RowText& text, std::int32_t from,
                                 std::string_view typed);

// Letters typed into a list in quick succession are one search, as in the system's lists: each
// narrows it from the row found so far; after a pause a letter starts a new search after the
// selected row; one letter typed again and again goes on to the next row that starts with it.
class TypedSearch {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a list waits for a further letter of the same search.
  static constexpr std::chrono::milliseconds kPause{1000};

  // The row that `letter` (one character), typed at `now`, leads to in a list of `count` rows
  // whose row `selected` is selected (0 = none); 0 when no row does.
  std::int32_t Typed(std::string_view letter, Clock::time_point now, std::int32_t count,
                     const RowText& text, std::int32_t selected);

 private:
  std::string typed_;
  Clock::time_point last_;
};

}  // namespace rt::display
