// Where Tab and Shift+Tab take the focus.

#include "runtime/display/tab_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using rt::display::NextTabStop;

TEST(TabOrder, TabGoesToTheNextStopInControlOrderAndWrapsRound) {
  // Controls 0 to 6; Tab stops at 1, 3 and 5 (the others are prompts, skipped or hidden).
  const std::vector<std::size_t> stops = {1, 3, 5};
  struct Case {
    const char* name;
    // This is a control's number, not a position in stops, and it need not be a stop. Control 4
    // lies between stops 3 and 5, so Tab goes to 5 and Shift+Tab to 3. Without a value no control
    // has the focus, and the search starts from the end that the direction implies.
    std::optional<std::size_t> from;
    bool backward;
    std::size_t to;
  };
  const Case cases[] = {
      {"from a stop to the next", 1, false, 3},
      {"from the last stop round to the first", 5, false, 1},
      {"from a control that is no stop to the stop after it", 4, false, 5},
      {"from before the first stop", 0, false, 1},
      {"from after the last stop", 6, false, 1},
      {"with no focus, the first", std::nullopt, false, 1},
      {"back from a stop to the one before", 3, true, 1},
      {"back from the first stop round to the last", 1, true, 5},
      {"back from a control that is no stop to the stop before it", 4, true, 3},
      {"back from after the last stop", 6, true, 5},
      {"back with no focus, the last", std::nullopt, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextTabStop(stops, c.from, c.backward), c.to);
  }
}

// With a single stop, wrapping round leads back to the same control in both directions, so the
// answer is 2 and not "nowhere".
TEST(TabOrder, ALoneStopKeepsTheFocus) {
  const std::vector<std::size_t> stops = {2};
  EXPECT_EQ(NextTabStop(stops, 2, false), 2u);
  EXPECT_EQ(NextTabStop(stops, 2, true), 2u);
}

}  // namespace
