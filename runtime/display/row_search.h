#pragma once
// Typing in a list: the row that the letters typed lead to.

#include <cstdint>
#include <string_view>

#include "runtime/display/row_text.h"

namespace rt::display {

// The first row from `from` on (from 1, wrapping round after the last of `count` rows) whose first
// column starts with `typed`, letter case aside; 0 when none does or nothing was typed. Rows are
// read through `text` one at a time, as far as the first that matches.
std::int32_t FindRowStartingWith(std::int32_t count, const RowText& text, std::int32_t from,
                                 std::string_view typed);

}  // namespace rt::display
