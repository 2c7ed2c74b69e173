#pragma once
// What an entry or text that shows a value cut to fit its field says when the pointer rests on it.

namespace rt::display {

inline constexpr const char* kCutTooltip =
    "Shown cut to fit: the file holds more. Kept as it is unless you change it.";

}  // namespace rt::display
