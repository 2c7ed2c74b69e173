#pragma once
// The X server's bell at a pitch and for a length of the program's, for every display on X.

#include <cstdint>

struct _XDisplay;

namespace rt::display {

// Rings the bell at `frequency` Hz for `duration` ms, and puts the user's settings back; either
// 0 or less rings it as the user set it.
void RingBell(_XDisplay* display, std::int32_t frequency, std::int32_t duration);

}  // namespace rt::display
