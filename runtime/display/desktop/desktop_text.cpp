#include "runtime/display/desktop/desktop_text.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/display/desktop/cut_mark.h"
#include "runtime/display/desktop/typing_limit.h"

namespace rt::display {

DesktopText::DesktopText(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Text_Editor(place.x, place.y, place.w, place.h), DesktopControl(definition) {
  Fl_Text_Editor::buffer(&static_cast<TextBufferHolder&>(*this).buffer);
  textfont(place.font.face);
  textsize(place.font.size);
  wrap_mode(WRAP_AT_BOUNDS, 0);
  // A text that cannot be changed stands on the window's colour, as the system draws it.
  if (definition.readOnly) color(FL_BACKGROUND_COLOR);
  ShowText();
}

std::string DesktopText::Value() const {
  // The buffer hands out a copy made with malloc.
  std::unique_ptr<char, decltype(&std::free)> text(TextBufferHolder::buffer.text(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

void DesktopText::ShowText() {
  TextBufferHolder::buffer.text(Text().c_str());
  reported_ = Text();
}

void DesktopText::SetCutMark(bool cut) {
  cut_ = cut;
  tooltip(cut ? kCutTooltip : nullptr);
  redraw();
}

void DesktopText::draw() {
  Fl_Text_Editor::draw();
  // An edit not yet taken suppresses the mark.
  if (cut_ && Value() == reported_) {
    DrawCutMark(text_area.x + text_area.w, text_area.y + text_area.h, color(), textcolor(),
                textfont(), textsize());
  }
}

std::optional<std::string> DesktopText::TakeTypedText() {
  std::string now = Value();
  if (now == reported_) return std::nullopt;
  reported_ = now;
  return now;
}

void DesktopText::Insert(std::string_view text) {
  Fl_Text_Buffer& held = TextBufferHolder::buffer;
  int start = 0;
  int end = 0;
  if (held.selection_position(&start, &end) != 0) {
    held.remove_selection();
    // Removal leaves `start` valid, whereas the cursor may have been elsewhere.
    insert_position(start);
  }
  insert(std::string(text).c_str());
}

int DesktopText::handle(int event) {
  Fl_Text_Buffer& held = TextBufferHolder::buffer;
  int start = 0;
  int end = 0;
  const int kept = held.length() - (held.selection_position(&start, &end) != 0 ? end - start : 0);
  if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab) {
    if ((Fl::event_state() & FL_CTRL) == 0) return 0;  // Tab moves the focus, as in any dialog
    if (limit_ == 0 || kept < limit_) Insert("\t");
    return 1;
  }
  // Read-only: the text still scrolls, selects and copies, as a display of it does.
  if (Definition().readOnly && (event == FL_KEYBOARD || event == FL_PASTE)) {
    return Fl_Text_Display::handle(event);
  }
  if (const auto fits = HeldToLimit(event, limit_, kept, "\n")) {
    if (!fits->empty()) Insert(*fits);
    return 1;
  }
  return Fl_Text_Editor::handle(event);
}

}  // namespace rt::display
