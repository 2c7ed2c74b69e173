/*
 * Picks the desktop display from two environment values: a recognised name decides alone, an
 * unrecognised one is refused, and only an empty choice lets the Wayland value decide.
 */
#include "runtime/display/display_choice.h"

#include <string_view>

namespace rt::display {

std::optional<DesktopDisplayKind> ChooseDesktopDisplay(const char* asked, const char* wayland,
                                                       std::string* whyNot) {
  // A string_view must not be built from null, so an unset value becomes an empty one here.
  const std::string_view name = asked != nullptr ? asked : "";
  if (name == "qt") return DesktopDisplayKind::Qt;
  if (name == "fltk") return DesktopDisplayKind::Fltk;
  if (!name.empty()) {
    if (whyNot != nullptr) {
      *whyNot = "KAVRIN_DISPLAY is \"" + std::string(name) + "\"; it names qt or fltk";
    }
    return std::nullopt;
  }
  const bool waylandSession = wayland != nullptr && *wayland != '\0';
  return waylandSession ? DesktopDisplayKind::Qt : DesktopDisplayKind::Fltk;
}

}  // namespace rt::display
