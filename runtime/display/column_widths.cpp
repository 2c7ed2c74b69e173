#include "runtime/display/column_widths.h"

#include <algorithm>
#include <cstddef>

namespace rt::display {

std::vector<int> FitColumnWidths(const std::vector<int>& wanted, const std::vector<int>& least,
                                 int available) {
  const std::size_t count = wanted.size();
  const auto leastOf = [&](std::size_t i) {
    return std::min(wanted[i], i < least.size() ? least[i] : 0);
  };
  // What the columns from i on want, and the least they need.
  std::vector<int> wantedAfter(count + 1, 0);
  std::vector<int> leastAfter(count + 1, 0);
  for (std::size_t i = count; i-- > 0;) {
    wantedAfter[i] = wantedAfter[i + 1] + wanted[i];
    leastAfter[i] = leastAfter[i + 1] + leastOf(i);
  }
  std::vector<int> widths;
  int left = 0;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    // Leave the later columns what they want when that leaves this one its least, else their least.
    int share = available - left - wantedAfter[i + 1];
    if (share < leastOf(i)) share = available - left - leastAfter[i + 1];
    widths.push_back(std::clamp(share, leastOf(i), wanted[i]));
    left += widths.back();
  }
  return widths;
}

std::optional<std::vector<int>> WishedColumnWidths(const std::vector<std::int32_t>& wished,
                                                   std::size_t columns) {
  if (columns == 0 || wished.size() != columns - 1) return std::nullopt;
  std::vector<int> widths;
  for (const std::int32_t width : wished) widths.push_back(ColumnWidthWithin(width));
  return widths;
}

}  // namespace rt::display
