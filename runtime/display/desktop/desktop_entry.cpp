#include "runtime/display/desktop/desktop_entry.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>

#include "runtime/display/desktop/cut_mark.h"
#include "runtime/display/desktop/typing_limit.h"

namespace rt::display {

DesktopEntry::DesktopEntry(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Input(place.x, place.y, place.w, place.h), DesktopControl(definition), host_(place.host) {
  textfont(place.font.face);
  textsize(place.font.size);
  readonly(definition.readOnly ? 1 : 0);
  // A value that cannot be changed stands on the window's colour, as the system draws it.
  if (definition.readOnly) color(FL_BACKGROUND_COLOR);
  if (definition.immediate) {
    when(FL_WHEN_CHANGED);
    callback(Changed, this);
  }
  ShowText();
}

void DesktopEntry::Changed(Fl_Widget*, void* data) {
  auto* entry = static_cast<DesktopEntry*>(data);
  entry->host_->TextChanged(entry->Number());
}

void DesktopEntry::ShowText() {
  value(Text().c_str());
  reported_ = Text();
  // A value set while the user is in the entry (a recalled one) is typed on after its end.
  if (Fl::focus() == this) position(size());
}

void DesktopEntry::SetCutMark(bool cut) {
  cut_ = cut;
  tooltip(cut ? kCutTooltip : nullptr);
  redraw();
}

std::optional<std::string> DesktopEntry::TakeTypedText() {
  std::string now = value();
  if (now == reported_) return std::nullopt;
  reported_ = now;
  return now;
}

int DesktopEntry::handle(int event) {
  // What stays once the selection is replaced: 10 bytes with 4 selected leave 6 to count against
  // the limit.
  const int kept = size() - std::abs(position() - mark());
  if (const auto fits = HeldToLimit(event, limit_, kept, {})) {
    // Replacing from cursor to mark overwrites the selection; when nothing fits, the event is
    // still consumed and the selection stays.
    if (!fits->empty()) replace(position(), mark(), fits->data(), static_cast<int>(fits->size()));
    return 1;
  }
  return Fl_Input::handle(event);
}

void DesktopEntry::draw() {
  Fl_Input::draw();
  // The mark hides as soon as the value differs from reported_, since what the user typed is not
  // the cut text.
  if (cut_ && value() == reported_) {
    DrawCutMark(x() + w() - Fl::box_dx(box()) - 1, y() + h() - Fl::box_dy(box()), color(),
                textcolor(), textfont(), textsize());
  }
  if (!Definition().required) return;
  // A small triangle in the corner: seen when looked for, quiet otherwise.
  const int size = std::max(4, h() / 4);
  const int right = x() + w() - Fl::box_dx(box()) - 1;
  const int top = y() + Fl::box_dy(box());
  fl_color(fl_darker(FL_RED));
  fl_polygon(right - size, top, right, top, right, top + size);
}

}  // namespace rt::display
