#pragma once
// Where Tab and Shift+Tab move the focus among a window's controls, in control order.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace rt::display {

// Of `stops` (the indexes, in control order, of the controls Tab stops at; not empty), the one
// after control `from` (the focused one, a stop or not), or from the last the first; `backward`,
// the one before it, or from the first the last. Without `from`, the first (backward the last).
std::size_t NextTabStop(std::span<const std::size_t> stops, std::optional<std::size_t> from,
                        bool backward);

// Of a window's `controls` (owning pointers, in control order), the one Tab moves the focus to
// from `from` (the focused control, or null), where `stops(control)` says whether Tab stops at a
// control; null when it stops at none.
template <class List, class Control, class Stops>
Control* TabTarget(const List& controls, const Control* from, Stops stops, bool backward) {
  std::vector<std::size_t> at;
  std::optional<std::size_t> fromAt;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (stops(*controls[i])) at.push_back(i);
    if (controls[i].get() == from) fromAt = i;
  }
  if (at.empty()) return nullptr;
  return controls[NextTabStop(at, fromAt, backward)].get();
}

}  // namespace rt::display
