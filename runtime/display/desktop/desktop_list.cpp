#include "runtime/display/desktop/desktop_list.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace rt::display {
namespace {

constexpr int kColumnPadding = 8;  // pixels between a column's widest text and the next column

std::vector<std::string> Columns(const std::string& row) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = row.find('\t', start);
    columns.push_back(row.substr(start, tab - start));
    if (tab == std::string::npos) return columns;
    start = tab + 1;
  }
}

// The row as the browser shows it: each column starts with "@.", which ends FLTK's formatting
// codes, so that a text starting with "@" shows as itself.
std::string Shown(const std::string& row) {
  std::string shown;
  for (const std::string& column : Columns(row)) {
    if (!shown.empty()) shown += '\t';
    shown += "@." + column;
  }
  return shown;
}

}  // namespace

DesktopList::DesktopList(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Group(place.x, place.y, place.w, place.h),
      DesktopControl(definition),
      host_(place.host),
      font_(place.font),
      headingsLine_(place.x, place.y, place.w, 0, *this),
      browser_(place.x, place.y, place.w, place.h) {
  end();
  box(FL_NO_BOX);
  browser_.textfont(font_.face);
  browser_.textsize(font_.size);
  browser_.color(FL_BACKGROUND2_COLOR);
  browser_.callback(Chosen, this);
  browser_.when(FL_WHEN_CHANGED);
  resizable(nullptr);
  ShowText();
}

void DesktopList::Focus() {
  browser_.take_focus();
}

void DesktopList::ShowText() {
  headings_ = Text().empty() ? std::vector<std::string>{} : Columns(Text());
  Layout();
}

void DesktopList::SetRows(const std::vector<std::string>& rows) {
  rows_ = rows;
  browser_.clear();
  for (const std::string& row : rows_) browser_.add(Shown(row).c_str());
  Layout();
}

void DesktopList::Select(std::int32_t selection) {
  if (selection < 1 || selection > browser_.size()) {
    browser_.deselect();
    return;
  }
  browser_.value(selection);
  browser_.make_visible(selection);
}

void DesktopList::Layout() {
  fl_font(font_.face, font_.size);
  std::vector<int> widest;
  auto measure = [&widest](const std::vector<std::string>& columns) {
    if (widest.size() < columns.size()) widest.resize(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      widest[i] = std::max(widest[i], static_cast<int>(fl_width(columns[i].c_str())));
    }
  };
  measure(headings_);
  for (const std::string& row : rows_) measure(Columns(row));
  widths_.clear();
  for (std::size_t i = 0; i + 1 < widest.size(); ++i) {
    widths_.push_back(widest[i] + kColumnPadding);
  }
  widths_.push_back(0);
  browser_.column_widths(widths_.data());

  const int headingHeight = headings_.empty() ? 0 : font_.charHeight + 4;
  headingsLine_.resize(x(), y(), w(), headingHeight);
  headingsLine_.visible_focus(0);
  if (headings_.empty()) {
    headingsLine_.hide();
  } else {
    headingsLine_.show();
  }
  browser_.resize(x(), y() + headingHeight, w(), h() - headingHeight);
  redraw();
}

void DesktopList::Headings::draw() {
  fl_font(list_.font_.face, list_.font_.size);
  int left = x();
  for (std::size_t i = 0; i < list_.headings_.size(); ++i) {
    const bool last = i + 1 >= list_.headings_.size() || i >= list_.widths_.size() - 1;
    const int width = last ? x() + w() - left : list_.widths_[i];
    fl_draw_box(FL_THIN_UP_BOX, left, y(), width, h(), FL_BACKGROUND_COLOR);
    fl_color(FL_FOREGROUND_COLOR);
    fl_push_clip(left + 3, y(), std::max(0, width - 6), h());
    fl_draw(list_.headings_[i].c_str(), left + 3, y(), width - 6, h(), FL_ALIGN_LEFT, nullptr, 0);
    fl_pop_clip();
    left += width;
    if (last) break;
  }
}

int DesktopList::handle(int event) {
  // Keys the rows leave are the window's (Tab order, Alt letters), not a group's navigation.
  if (event == FL_KEYBOARD) return 0;
  return Fl_Group::handle(event);
}

int DesktopList::Rows::handle(int event) {
  const int key = Fl::event_key();
  if (event == FL_KEYBOARD && (key == FL_Down || key == FL_Up) && value() == 0 && size() > 0) {
    select(1);
    make_visible(1);
    do_callback();
    return 1;
  }
  return Fl_Hold_Browser::handle(event);
}

void DesktopList::Chosen(Fl_Widget*, void* data) {
  auto* list = static_cast<DesktopList*>(data);
  list->host_->SelectionChanged(list->Number(), list->browser_.value());
}

}  // namespace rt::display
