#include "runtime/display/desktop/typing_limit.h"

#include <FL/Fl.H>

#include "runtime/display/display_driver.h"

namespace rt::display {
namespace {

// What the event inserts as FLTK's inputs insert it: a paste's text, a key's printable text
// (Ctrl, Alt and Meta keys are commands), Enter's new line.
std::string_view Inserted(int event, std::string_view newLine) {
  if (event == FL_PASTE) return {Fl::event_text(), static_cast<std::size_t>(Fl::event_length())};
  if (event != FL_KEYBOARD || (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) != 0) return {};
  const int key = Fl::event_key();
  if (key == FL_Enter || key == FL_KP_Enter) return newLine;
  const std::string_view text(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
  if (text.empty()) return {};
  const auto first = static_cast<unsigned char>(text.front());
  return first < 0x20 || first == 0x7F ? std::string_view{} : text;
}

}  // namespace

std::optional<std::string_view> HeldToLimit(int event, std::int32_t limit, int kept,
                                            std::string_view newLine) {
  if (limit <= 0) return std::nullopt;
  const std::string_view inserted = Inserted(event, newLine);
  const std::int32_t room = limit > kept ? limit - kept : 0;
  if (inserted.size() <= static_cast<std::size_t>(room)) return std::nullopt;
  return FitTyped(inserted, room);
}

}  // namespace rt::display
