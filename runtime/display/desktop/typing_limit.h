#pragma once
// The text limit of entries and texts: FLTK's own maximum size counts characters, but a field
// holds bytes, so the controls check what a key or a paste would insert before FLTK takes it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt::display {

// For the key or paste event being handled: nullopt when the control may take it as FLTK would
// (it inserts nothing, or what it inserts fits); otherwise the part of its text that fits, cut at
// a character's end (maybe empty), which the control inserts in its place. `kept` is the bytes
// the control keeps of its text (all but the selection, which the insertion replaces); `limit`
// 0 means no limit. `newLine` is what Enter inserts, empty where it inserts nothing.
std::optional<std::string_view> HeldToLimit(int event, std::int32_t limit, int kept,
                                            std::string_view newLine);

}  // namespace rt::display
