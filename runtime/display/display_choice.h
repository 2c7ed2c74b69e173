#pragma once
// Which display a Linux program shows its windows on, decided here and nowhere else:
//   KAVRIN_DISPLAY=qt     the Qt display (on Wayland where a compositor runs, else on X)
//   KAVRIN_DISPLAY=fltk   the desktop (FLTK) display, on X (under XWayland in a Wayland session)
//   unset or empty        the Qt display in a Wayland session (WAYLAND_DISPLAY set), where the
//                         desktop display can neither shape its windows nor reach screen readers;
//                         the desktop display on X, where it starts faster in less memory
// Any other value is refused, so that a misspelt name is not taken for the default.

#include <optional>
#include <string>

namespace rt::display {

enum class DesktopDisplayKind { Fltk, Qt };

// The values of KAVRIN_DISPLAY and WAYLAND_DISPLAY, null where unset. Nullopt, with the reason in
// `whyNot`, for a KAVRIN_DISPLAY that names no display.
std::optional<DesktopDisplayKind> ChooseDesktopDisplay(const char* asked, const char* wayland,
                                                       std::string* whyNot);

}  // namespace rt::display
