#pragma once
// The widths of a list's columns, as a program remembers them between runs.

#include <cstdint>
#include <vector>

namespace rt {

// The widths in the display's pixels of list `control`'s columns but the last (which takes what
// is left), in the current window, once the user has chosen them (dragging a heading's edge) or
// the program has set them; empty while the list fits them to its texts, and when there is no
// such list.
std::vector<std::int32_t> GetColumnWidths(std::int32_t control);
// Gives the columns of list `control` but the last these widths, from then on kept whatever rows
// the list shows. They are only a wish: each is kept within the display's bounds
// (display::ColumnWidthWithin), and a count other than the list's columns but one is ignored.
void SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths);

}  // namespace rt
