#pragma once
// The keyboard of a virtual X server, given letters beyond its US layout, as a user's layout has
// them: synthetic typing then finds each letter on a key of its own. (Without one, xdotool maps a
// spare key for the moment of the press and back, and a client that reads the key only later sees
// the key unmapped.)

#include <string>
#include <vector>

namespace contract {

// Puts each keysym (by its X name, e.g. "eacute") on a key that has none; false when the server
// cannot be reached or has too few free keys.
bool AddKeyboardLetters(const std::string& display, const std::vector<std::string>& keysyms);

}  // namespace contract
