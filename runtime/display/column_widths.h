#pragma once
// How a list shares its width among its columns.

#include <vector>

namespace rt::display {

// The widths of a list's columns but the last (which takes what is left), from what each column
// would like (`wanted`, its widest text) and the least it needs (`least`, its heading) within
// `available` pixels: a column is narrowed so that the columns after it get what they want, or
// at least their least, so one very long text never pushes the other columns out of sight. A
// column never gets less than its own least, nor more than it wants.
std::vector<int> FitColumnWidths(const std::vector<int>& wanted, const std::vector<int>& least,
                                 int available);

}  // namespace rt::display
