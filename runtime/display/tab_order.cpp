/*
 * Compares ascending indexes strictly, so the focused control need not be a stop itself.
 */
#include "runtime/display/tab_order.h"

#include <algorithm>

namespace rt::display {

std::size_t NextTabStop(std::span<const std::size_t> stops, std::optional<std::size_t> from,
                        bool backward) {
  if (backward) {
    // Searching from the end meets the nearest smaller index first: {1, 4, 6} from 5 gives 4.
    const auto before =
        from ? std::find_if(stops.rbegin(), stops.rend(), [&](std::size_t s) { return s < *from; })
             : stops.rend();
    return before != stops.rend() ? *before : stops.back();
  }
  const auto after =
      from ? std::find_if(stops.begin(), stops.end(), [&](std::size_t s) { return s > *from; })
           : stops.end();
  // From 6 in {1, 4, 6} nothing is greater, so 1 follows.
  return after != stops.end() ? *after : stops.front();
}

}  // namespace rt::display
