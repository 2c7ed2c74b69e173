/*
 * Keeps a stack of tab pages, of which Select shows one and hides the others, under a strip of
 * captions the sheet draws itself. Adopt collects the tabs in order, and a tab's index in tabs_
 * plus 1 is its selection number, with 0 for none. Clicks, keys and Choose go through UserSelects,
 * which reports to the host; Select alone does not. CaptionSpans gives draw and handle the same
 * caption places, so a click lands on what is seen.
 */
#include "runtime/display/desktop/desktop_sheet.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "runtime/display/desktop/mnemonic.h"

namespace rt::display {
namespace {

constexpr int kCaptionPadding = 6;  // pixels left and right of a caption

}  // namespace

DesktopSheet::DesktopSheet(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Group(place.x, place.y, place.w, place.h),
      DesktopControl(definition),
      host_(place.host),
      font_(place.font) {
  end();
  box(FL_NO_BOX);
  resizable(nullptr);
}

int DesktopSheet::StripHeight() const {
  return font_.charHeight + 6;
}

void DesktopSheet::Adopt(DesktopControl& child) {
  if (child.Definition().type != CtlTab) return;
  // A tab fills the page, whatever its definition says.
  const int strip = StripHeight();
  // With a strip of 22 pixels, a sheet 200 high leaves a page of 174, set 2 pixels inside the
  // frame on each side.
  child.Widget().resize(x() + 2, y() + strip + 2, w() - 4, h() - strip - 4);
  tabs_.push_back(&child);
  if (selected_ == 0) Select(1);
}

void DesktopSheet::Select(std::int32_t selection) {
  selected_ =
      selection >= 1 && selection <= static_cast<std::int32_t>(tabs_.size()) ? selection : 0;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    Fl_Widget& page = tabs_[i]->Widget();
    if (static_cast<std::int32_t>(i) + 1 == selected_) {
      page.show();
    } else {
      page.hide();
    }
  }
  redraw();
}

// The argument is a control number, not a position; a number that no tab here has changes nothing.
void DesktopSheet::Choose(std::int32_t tab) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]->Number() == tab) UserSelects(static_cast<std::int32_t>(i) + 1);
  }
}

void DesktopSheet::UserSelects(std::int32_t selection) {
  // Left on the first tab and Right on the last end here, as does choosing the tab already shown.
  if (selection == selected_ || selection < 1 ||
      selection > static_cast<std::int32_t>(tabs_.size())) {
    return;
  }
  Select(selection);
  host_->SelectionChanged(Number(), selection);
}

std::vector<std::pair<int, int>> DesktopSheet::CaptionSpans() const {
  fl_font(font_.face, font_.size);
  std::vector<std::pair<int, int>> spans;
  int left = x() + 2;
  for (const DesktopControl* tab : tabs_) {
    int width = 0;
    int height = 0;
    const char saved = fl_draw_shortcut;
    // With this global set, FLTK measures '&' as an underline mark, not as a character; it is put
    // back because other drawing shares it.
    fl_draw_shortcut = 1;
    fl_measure(LabelOf(tab->Text()).c_str(), width, height, 0);
    fl_draw_shortcut = saved;
    width += 2 * kCaptionPadding;
    spans.emplace_back(left, width);
    left += width;
  }
  return spans;
}

void DesktopSheet::draw() {
  if ((damage() & ~FL_DAMAGE_CHILD) != 0) {
    const int strip = StripHeight();
    // The page frame goes first, so that the selected caption can cover its upper edge.
    fl_draw_box(FL_UP_BOX, x(), y() + strip, w(), h() - strip, FL_BACKGROUND_COLOR);
    const auto spans = CaptionSpans();
    const char saved = fl_draw_shortcut;
    fl_draw_shortcut = 1;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const bool selected = static_cast<std::int32_t>(i) + 1 == selected_;
      // The selected caption stands taller and joins the page; the others sit a little lower.
      const int top = y() + (selected ? 0 : 2);
      const auto [left, width] = spans[i];
      // With a strip of 22, the selected caption is 24 high from the very top; the others start 2
      // lower and are 20 high.
      fl_draw_box(FL_UP_BOX, left, top, width, y() + strip - top + (selected ? 2 : 0),
                  FL_BACKGROUND_COLOR);
      fl_color(FL_FOREGROUND_COLOR);
      fl_font(font_.face, font_.size);
      fl_draw(LabelOf(tabs_[i]->Text()).c_str(), left, top, width, strip - 2, FL_ALIGN_CENTER,
              nullptr, 0);
      if (selected) {
        // No page edge under the selected caption: it opens into its page.
        fl_rectf(left + 2, y() + strip - 2, width - 4, 4, FL_BACKGROUND_COLOR);
      }
      if (selected && Fl::focus() == this) {
        draw_focus(FL_NO_BOX, left + 3, top + 3, width - 6, strip - 6);
      }
    }
    fl_draw_shortcut = saved;
  }
  draw_children();
}

int DesktopSheet::handle(int event) {
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
      // The sheet itself takes the focus (its caption strip), not the first control of its page.
      redraw();
      return 1;
    case FL_PUSH: {
      if (Fl::event_button() != FL_LEFT_MOUSE || Fl::event_y() >= y() + StripHeight()) break;
      const auto spans = CaptionSpans();
      for (std::size_t i = 0; i < spans.size(); ++i) {
        if (Fl::event_x() >= spans[i].first && Fl::event_x() < spans[i].first + spans[i].second) {
          // The focus moves first, so a control on the old page loses it before that page is
          // hidden.
          take_focus();
          UserSelects(static_cast<std::int32_t>(i) + 1);
          return 1;
        }
      }
      break;
    }
    case FL_KEYBOARD: {
      const int key = Fl::event_key();
      const bool ctrl = (Fl::event_state() & FL_CTRL) != 0;
      const bool shift = (Fl::event_state() & FL_SHIFT) != 0;
      const std::int32_t count = static_cast<std::int32_t>(tabs_.size());
      if (count == 0) return 0;
      if (ctrl && key == FL_Tab) {
        // Wraps both ways: of 3 tabs, forward from 3 gives 3 % 3 + 1 = 1, and back from 1 gives (1
        // + 1) % 3 + 1 = 3.
        UserSelects((selected_ + (shift ? count - 2 : 0)) % count + 1);
        return 1;
      }
      if (Fl::focus() == this && (key == FL_Left || key == FL_Right)) {
        UserSelects(selected_ + (key == FL_Left ? -1 : 1));
        return 1;
      }
      return 0;  // the window's (Tab order, Alt letters)
    }
    default:
      break;
  }
  return Fl_Group::handle(event);
}

}  // namespace rt::display
