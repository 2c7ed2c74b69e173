#pragma once
// Work that must be done before the program waits for the user, to wait for input or on a
// message box: letting go of what other programs may need meanwhile (a data file's read lock).
// Areas register it here, so the code that waits need not know them.

#include <cstdint>
#include <functional>

namespace rt {

// Registers `work`, run on the thread that is about to wait; answers a number that removes it.
std::int64_t AddBeforeWaiting(std::function<void()> work);
// Once this returns, the work is not running and will not run again.
void RemoveBeforeWaiting(std::int64_t registration);
// Runs every registered work, in the order they were registered.
void BeforeWaiting();

}  // namespace rt
