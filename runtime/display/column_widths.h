#pragma once
// How a list shares its width among its columns.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rt::display {

// The widths of a list's columns but the last (which takes what is left), from what each column
// would like (`wanted`, its widest text) and the least it needs (`least`, its heading) within
// `available` pixels: a column is narrowed so that the columns after it get what they want, or
// at least their least, so one very long text never pushes the other columns out of sight. A
// column never gets less than its own least, nor more than it wants.
std::vector<int> FitColumnWidths(const std::vector<int>& wanted, const std::vector<int>& least,
                                 int available);

// The bounds of a column's width, in pixels, whether the user drags it or a program sets it: a
// column narrower than the least could not be found to drag wider again.
constexpr std::int32_t kLeastColumnWidth = 12;
constexpr std::int32_t kMostColumnWidth = 16384;
constexpr std::int32_t ColumnWidthWithin(std::int32_t width) {
  return width < kLeastColumnWidth  ? kLeastColumnWidth
         : width > kMostColumnWidth ? kMostColumnWidth
                                    : width;
}

// The widths a list of `columns` columns takes of `wished` (one for each column but the last),
// each within the bounds; nullopt for any other count, which the list ignores.
std::optional<std::vector<int>> WishedColumnWidths(const std::vector<std::int32_t>& wished,
                                                   std::size_t columns);

}  // namespace rt::display
