#pragma once
// What a display asks for while it paints a list: the text of one of its rows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt::display {

// The text of a list's row, from 1, its columns separated by '\t'.
using RowText = std::function<std::string(std::int32_t row)>;
// The texts of rows held in full, as tools and tests give them.
RowText HeldRows(std::vector<std::string> rows);

}  // namespace rt::display
