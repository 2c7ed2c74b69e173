// Message boxes, the cursor and the beep.

#include "runtime/gui/interaction.h"

#include "runtime/core/before_waiting.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/gui_state.h"
#include "runtime/profile/profile.h"

namespace rt {
namespace {

// The whole 4-byte text must match; any other text, an empty one included, gives a box without an
// image.
display::Image ImageOf(const std::string& text) {
  if (text == IconQuestion) return display::Image::Question;
  if (text == IconExclamation) return display::Image::Exclamation;
  return display::Image::None;
}

}  // namespace

// The low byte of the code goes before the high one: ImageQuestion, 0x7F03, becomes FF 01 03 7F.
// The icon and cursor constants are built here too, so a text matches only if it has these same
// four bytes.
std::string StandardImageText(StandardImage image) {
  return {'\xFF', '\x01', static_cast<char>(image & 0xFF), static_cast<char>(image >> 8)};
}

std::int32_t ShowMessageBox(const std::string& text, const std::string& caption,
                            const std::string& icon, std::int32_t buttons,
                            std::int32_t defaultButton) {
  ProfileFlush();  // the user may end the program from here
  BeforeWaiting();
  // Modal to the window opened last, the one the program works in.
  const Window* current = gui::CurrentWindow();
  // With no window open the owner is 0.
  return display::Display().ShowMessageBox({.text = text,
                                            .caption = caption,
                                            .icon = ImageOf(icon),
                                            .buttons = buttons,
                                            .defaultButton = defaultButton,
                                            .owner = current ? current->Handle() : 0});
}

void Beep(std::int32_t frequency, std::int32_t duration) {
  display::Display().Beep(frequency, duration);
}

// Only the CursorWait text selects the wait cursor; any other, such as IconExclamation, gives the
// arrow just as the empty text does.
void SetCursor(const std::string& cursor) {
  display::Display().SetCursor(cursor == CursorWait ? display::Cursor::Wait
                                                    : display::Cursor::Arrow);
}

}  // namespace rt
