/*
 * Runs a scrolling list of tab-separated rows from three child widgets: a heading line, a row area
 * and a scroll bar. The children turn mouse and key events into calls on the list, which owns the
 * shared state (first row shown, selection, column widths) and tells its host about choices made
 * by the user. Column widths pass through stages: headings give the least, the rows on screen
 * widen that to the wanted, and FitColumns turns either the wanted or the chosen widths into those
 * drawn. Layout must place the rows before anything relies on how many fit or how wide they are.
 */
#include "runtime/display/desktop/desktop_list.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/display/codes.h"
#include "runtime/display/column_widths.h"
#include "runtime/display/row_search.h"

namespace rt::display {
namespace {

constexpr int kColumnPadding = 8;  // pixels between a column's widest text and the next column
constexpr int kTextInset = 3;      // pixels between a column's left edge and its text
constexpr int kWheelRows = 3;      // rows one step of the mouse wheel scrolls
constexpr int kEdgeReach = 3;      // pixels either side of a heading's edge that take it

// Splits at tabs and keeps empty fields: "a\t\tb" gives "a", "" and "b", and an empty row gives
// one empty column. Without a tab left, the length passed to substr is huge and is cut at the end
// of the row.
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

}  // namespace

// The Fl_Group base opens itself as the current group, so the three member widgets built after it
// become its children without an explicit add.
DesktopList::DesktopList(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Group(place.x, place.y, place.w, place.h),
      DesktopControl(definition),
      host_(place.host),
      font_(place.font),
      headingsLine_(place.x, place.y, place.w, 0, *this),
      rows_(place.x, place.y, place.w, place.h, *this),
      scrollbar_(place.x, place.y, Fl::scrollbar_size(), place.h) {
  // Closes the group, so that widgets made after this list do not land inside it.
  end();
  box(FL_NO_BOX);
  headingsLine_.visible_focus(0);
  rows_.box(FL_DOWN_BOX);
  rows_.color(FL_BACKGROUND2_COLOR, FL_SELECTION_COLOR);
  scrollbar_.type(FL_VERTICAL);
  scrollbar_.linesize(1);
  scrollbar_.visible_focus(0);
  scrollbar_.callback(Scrolled, this);
  resizable(nullptr);
  // The rows too: a widget takes the focus and keys by its own flag, whatever its group's.
  if (definition.readOnly) {
    deactivate();
    rows_.deactivate();
  }
  // Gives the children their first real places: the heading line was made with height 0 and the
  // rows over the whole area. No row text is asked for here, as count_ is still 0.
  ShowText();
}

void DesktopList::Focus() {
  rows_.take_focus();
}

void DesktopList::ShowText() {
  std::vector<std::string> headings = Text().empty() ? std::vector<std::string>{} : Columns(Text());
  if (headings != headings_) chosen_.clear();  // other columns: fitted anew
  headings_ = std::move(headings);
  MeasureColumns();
  Layout();
}

// Starts afresh with new rows: scrolled to the top, nothing selected, and the host not told.
// Without a text function the count becomes 0, which keeps the loops that call text_ from running.
void DesktopList::SetRows(std::int32_t count, const RowText& text) {
  count_ = text ? std::max(count, 0) : 0;
  text_ = text;
  top_ = 1;
  selected_ = 0;
  // Layout comes before measuring because the number of rows measured depends on the height it
  // gives the row area.
  Layout();
  MeasureColumns();
}

// Selects on the program's behalf, so nothing is reported to the host. A number outside 1 to
// count_ clears the selection and leaves the scroll position alone.
void DesktopList::Select(std::int32_t selection) {
  selected_ = selection >= 1 && selection <= count_ ? selection : 0;
  if (selected_ != 0) ShowRow(selected_);
  rows_.redraw();
}

void DesktopList::SetSortMark(std::int32_t column, bool down) {
  sortColumn_ = column;
  sortDown_ = down;
  MeasureColumns();  // the marked heading needs room for its mark
}

// Gives the widths as chosen, not as squeezed to fit, so a narrow list does not lose what the user
// or program asked for.
std::vector<std::int32_t> DesktopList::ColumnWidths() const {
  const std::vector<int>& widths = chosen_.empty() ? widths_ : chosen_;
  return {widths.begin(), widths.end()};
}

void DesktopList::SetColumnWidths(const std::vector<std::int32_t>& widths) {
  // The measured column count goes in with the wish. No result leaves the present widths as they
  // are; an empty one would return the list to fitted widths.
  std::optional<std::vector<int>> kept = WishedColumnWidths(widths, wanted_.size());
  if (!kept) return;
  chosen_ = std::move(*kept);
  FitColumns();
}

void DesktopList::Drag(std::int32_t column, int width) {
  const auto index = static_cast<std::size_t>(column - 1);
  if (column < 1 || index >= widths_.size()) return;
  // The first drag takes over the widths on screen for the other columns too, so they stay put.
  // With widths 80 and 60, dragging column 1 to 100 keeps 100 and 60, if 100 is within the limits.
  if (chosen_.empty()) chosen_ = widths_;
  chosen_[index] = ColumnWidthWithin(width);
  FitColumns();
}

void DesktopList::resize(int x, int y, int w, int h) {
  // Skips Fl_Group::resize, which would move the children by its own rules; Layout places them all
  // instead.
  Fl_Widget::resize(x, y, w, h);
  Layout();
}

int DesktopList::RowHeight() const {
  return font_.charHeight + 2;
}

// Counts whole rows by height alone, so showing the scroll bar cannot change the result. With rows
// 16 pixels high, 100 pixels inside the box hold 6. At least 1 is given, so paging and scrolling
// still work in a very low list.
std::int32_t DesktopList::VisibleRows() const {
  const int inner = rows_.h() - Fl::box_dh(rows_.box());
  return std::max(1, inner / RowHeight());
}

std::int32_t DesktopList::RowAt(int y) const {
  const int offset = y - rows_.y() - Fl::box_dy(rows_.box());
  if (offset < 0) return 0;
  const std::int32_t row = top_ + offset / RowHeight();
  // The extra 1 lets the partly shown row at the bottom be hit as well. With top_ at 5 and rows of
  // 16 pixels, an offset of 40 is row 5 + 2 = 7.
  return row <= count_ && row < top_ + VisibleRows() + 1 ? row : 0;
}

std::int32_t DesktopList::HeadingAt(int x) const {
  int left = headingsLine_.x();
  for (std::size_t i = 0; i < headings_.size(); ++i) {
    const bool last = i + 1 >= headings_.size() || i >= widths_.size();
    // The last heading takes everything to its right, as it does when drawn. With widths 80 and 60
    // and three headings, 100 pixels in is column 2 and 150 is column 3.
    if (last || x < left + widths_[i]) return x >= left ? static_cast<std::int32_t>(i) + 1 : 0;
    left += widths_[i];
  }
  return 0;
}

std::int32_t DesktopList::EdgeAt(int x) const {
  if (headings_.empty()) return 0;
  int right = headingsLine_.x();
  for (std::size_t i = 0; i + 1 < headings_.size() && i < widths_.size(); ++i) {
    right += widths_[i];
    // With a first width of 80, offsets 77 to 83 take the edge of column 1. Where two edges lie
    // close together, the left one wins.
    if (x >= right - kEdgeReach && x <= right + kEdgeReach) return static_cast<std::int32_t>(i) + 1;
  }
  return 0;
}

// Adds up the widths before the column. Asking for the column after a measured one gives that
// one's right edge, which the drag code relies on.
int DesktopList::LeftOf(std::int32_t column) const {
  int left = headingsLine_.x();
  for (std::int32_t i = 1; i < column && static_cast<std::size_t>(i) <= widths_.size(); ++i) {
    left += widths_[static_cast<std::size_t>(i - 1)];
  }
  return left;
}

void DesktopList::MeasureColumns() {
  least_.clear();
  wanted_.clear();
  Widen(least_, headings_);
  if (sortColumn_ >= 1 && static_cast<std::size_t>(sortColumn_) <= least_.size()) {
    // Only a column with a heading gets room for the mark. For a character height of 15 the mark
    // is 14 wide, so the heading needs 14 + 3 = 17 pixels more.
    least_[static_cast<std::size_t>(sortColumn_ - 1)] += SortMarkSize() + kTextInset;
  }
  wanted_ = least_;
  MeasureVisibleRows();
}

// Only ever widens wanted_, so columns do not shrink while scrolling; MeasureColumns is what
// starts over. With no rows the last row is 0 and the loop does not run.
void DesktopList::MeasureVisibleRows() {
  const std::int32_t last = std::min(count_, top_ + VisibleRows() - 1);
  for (std::int32_t row = top_; row <= last; ++row) Widen(wanted_, Columns(text_(row)));
  FitColumns();
}

// A column is as wide as the widest text it has shown, so scrolling never cuts a text it can fit.
void DesktopList::Widen(std::vector<int>& widths, const std::vector<std::string>& columns) const {
  // The font must be set first, since fl_width measures in the current one. A text 50 pixels wide
  // then asks for 50 + 3 + 8 = 61.
  fl_font(font_.face, font_.size);
  if (widths.size() < columns.size()) widths.resize(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int width = static_cast<int>(fl_width(columns[i].c_str())) + kTextInset + kColumnPadding;
    widths[i] = std::max(widths[i], width);
  }
}

void DesktopList::FitColumns() {
  const int available = rows_.w() - Fl::box_dw(rows_.box());
  if (chosen_.empty()) {
    widths_ = FitColumnWidths(wanted_, least_, available);
  } else {
    // The chosen widths as far as the list's width holds them with each later column's heading:
    // the list does not scroll sideways, so none may push another out of sight (nor its own edge
    // out of reach).
    std::vector<int> wanted = chosen_;
    // One entry follows the chosen widths: the measured width of the next column, or 0 when no
    // such column was measured.
    wanted.push_back(chosen_.size() < wanted_.size() ? wanted_[chosen_.size()] : 0);
    widths_ = FitColumnWidths(wanted, least_, available);
  }
  redraw();
}

void DesktopList::Layout() {
  const int headingHeight = headings_.empty() ? 0 : font_.charHeight + 4;
  headingsLine_.resize(x(), y(), w(), headingHeight);
  if (headings_.empty()) {
    headingsLine_.hide();
  } else {
    headingsLine_.show();
  }
  const int rowsHeight = h() - headingHeight;
  // The full width comes first, because VisibleRows needs the new height to decide about the
  // scroll bar; the rows are narrowed only if the bar shows.
  rows_.resize(x(), y() + headingHeight, w(), rowsHeight);
  // The scroll bar shows only when some rows do not fit.
  if (count_ > VisibleRows()) {
    const int barWidth = Fl::scrollbar_size();
    rows_.resize(x(), y() + headingHeight, w() - barWidth, rowsHeight);
    scrollbar_.resize(x() + w() - barWidth, y() + headingHeight, barWidth, rowsHeight);
    scrollbar_.show();
  } else {
    scrollbar_.hide();
  }
  // Must follow the placing, as it reads the final width of the rows. ScrollTo then clamps the old
  // top again, since a taller list may have fewer places to scroll to.
  FitColumns();
  ScrollTo(top_);
  redraw();
}

void DesktopList::ScrollTo(std::int32_t top) {
  const std::int32_t visible = VisibleRows();
  const std::int32_t before = top_;
  // Keeps the last page full: 20 rows with 6 visible allow a top of at most 15. When all rows fit,
  // the limit drops to 1 or below and the outer max gives 1.
  top_ = std::max(1, std::min(top, count_ - visible + 1));
  scrollbar_.value(top_, visible, 1, std::max(count_, 1));
  // Rows newly scrolled into view may hold wider texts, so the columns are measured again, but
  // only after a real move.
  if (top_ != before) MeasureVisibleRows();
  rows_.redraw();
}

// Scrolls no further than needed. With rows 1 to 6 on screen, row 12 scrolls to top 7 and becomes
// the last whole row; a row already in full view moves nothing.
void DesktopList::ShowRow(std::int32_t row) {
  const std::int32_t visible = VisibleRows();
  if (row < top_) ScrollTo(row);
  if (row >= top_ + visible) ScrollTo(row - visible + 1);
}

// Clicks, navigation keys and typed letters all end here, so callers may pass numbers out of
// range. Choosing the selected row again scrolls it into view but is not reported; otherwise
// selected_ is already set when the host is called.
void DesktopList::UserChooses(std::int32_t row) {
  row = std::max(1, std::min(row, count_));
  if (count_ == 0) return;
  ShowRow(row);
  if (row == selected_) return;
  selected_ = row;
  rows_.redraw();
  host_->SelectionChanged(Number(), selected_);
}

bool DesktopList::Navigate(int key) {
  // One row less than a screenful, so a page step keeps a row of context; at least 1, or paging
  // would stand still in a list showing one row.
  const std::int32_t page = std::max(1, VisibleRows() - 1);
  switch (key) {
    case FL_Down:
      // Steps past either end are clamped by UserChooses: Up on row 1 asks for 0, gets 1 and
      // reports nothing, yet the key still counts as used.
      UserChooses(selected_ == 0 ? 1 : selected_ + 1);
      return true;
    case FL_Up:
      UserChooses(selected_ == 0 ? 1 : selected_ - 1);
      return true;
    case FL_Page_Down:
      UserChooses(selected_ == 0 ? top_ : selected_ + page);
      return true;
    case FL_Page_Up:
      UserChooses(selected_ == 0 ? top_ : selected_ - page);
      return true;
    case FL_Home:
      UserChooses(1);
      return true;
    case FL_End:
      UserChooses(count_);
      return true;
    default:
      return false;
  }
}

// The cast to unsigned matters: bytes of UTF-8 characters beyond ASCII could be negative as plain
// char and would pass for control characters. A character that matches no row is still used up.
bool DesktopList::JumpTo(std::string_view typed) {
  // A character, not a key without one (Enter, Escape and the like are control characters).
  if (typed.empty() || static_cast<unsigned char>(typed[0]) < 0x20 || typed[0] == 0x7F) {
    return false;
  }
  const std::int32_t row = search_.Typed(typed, TypedSearch::Clock::now(), count_, text_, selected_,
                                         OrderOfSortMark(sortColumn_, sortDown_));
  if (row != 0) UserChooses(row);
  return true;
}

void DesktopList::Scrolled(Fl_Widget*, void* data) {
  auto* list = static_cast<DesktopList*>(data);
  list->ScrollTo(list->scrollbar_.value());
}

int DesktopList::handle(int event) {
  // Keys the rows leave are the window's (Tab order, Alt letters), not a group's navigation.
  if (event == FL_KEYBOARD) return 0;
  return Fl_Group::handle(event);
}

void DesktopList::Headings::draw() {
  fl_font(list_.font_.face, list_.font_.size);
  int left = x();
  for (std::size_t i = 0; i < list_.headings_.size(); ++i) {
    const bool last = i + 1 >= list_.headings_.size() || i >= list_.widths_.size();
    // The heading line spans the full width of the list, so the last heading also covers the space
    // above the scroll bar.
    const int width = last ? x() + w() - left : list_.widths_[i];
    if (width <= 0) break;  // the user's widths have taken the whole line
    fl_draw_box(FL_THIN_UP_BOX, left, y(), width, h(), FL_BACKGROUND_COLOR);
    fl_color(FL_FOREGROUND_COLOR);
    fl_push_clip(left + kTextInset, y(), std::max(0, width - 2 * kTextInset), h());
    fl_draw(list_.headings_[i].c_str(), left + kTextInset, y(), width - 2 * kTextInset, h(),
            FL_ALIGN_LEFT, nullptr, 0);
    fl_pop_clip();
    if (static_cast<std::int32_t>(i) + 1 == list_.sortColumn_) {
      const int size = list_.SortMarkSize();
      const int right = left + width - kTextInset - 1;
      const int top = y() + (h() - size / 2) / 2;
      if (list_.sortDown_) {
        // Y grows downwards, so this triangle points down and the other up. A mark of size 14 is
        // 14 wide and 7 high.
        fl_polygon(right - size, top, right, top, right - size / 2, top + size / 2);
      } else {
        fl_polygon(right - size, top + size / 2, right, top + size / 2, right - size / 2, top);
      }
    }
    left += width;
    if (last) break;
  }
}

void DesktopList::Headings::ShowEdge(int x) {
  if (window() == nullptr) return;
  // While an edge is being dragged the cursor keeps its shape, even when the pointer runs ahead of
  // the edge.
  window()->cursor(dragging_ != 0 || list_.EdgeAt(x) != 0 ? FL_CURSOR_WE : FL_CURSOR_DEFAULT);
}

int DesktopList::Headings::handle(int event) {
  switch (event) {
    case FL_ENTER:
    case FL_MOVE:
      ShowEdge(Fl::event_x());
      return 1;
    case FL_LEAVE:
      if (dragging_ == 0 && window() != nullptr) window()->cursor(FL_CURSOR_DEFAULT);
      return 1;
    case FL_DRAG:
      // Taking off grab_ keeps the edge from jumping to the pointer. If column 2 spans 80 to 140
      // and was pressed at 142, grab_ is 2, and moving to 162 gives a width of 162 - 2 - 80 = 80.
      if (dragging_ != 0) list_.Drag(dragging_, Fl::event_x() - grab_ - list_.LeftOf(dragging_));
      return 1;
    case FL_PUSH:
    case FL_RELEASE:
      break;
    default:
      return Fl_Widget::handle(event);
  }
  if (Fl::event_button() != FL_LEFT_MOUSE) return Fl_Widget::handle(event);
  if (event == FL_PUSH) {
    // A press on an edge drags it; anywhere else on a heading it may be a click.
    dragging_ = list_.EdgeAt(Fl::event_x());
    if (dragging_ != 0) {
      grab_ = Fl::event_x() - list_.LeftOf(dragging_ + 1);
      // Forgets any earlier press, so that one cannot later pass for a click on a heading.
      pressed_ = 0;
      return 1;
    }
    pressed_ = list_.HeadingAt(Fl::event_x());
    return 1;
  }
  // The edge ends where the button is released, whatever moves the server passed on before.
  if (const std::int32_t dragged = std::exchange(dragging_, 0); dragged != 0) {
    list_.Drag(dragged, Fl::event_x() - grab_ - list_.LeftOf(dragged));
    ShowEdge(Fl::event_x());
    return 1;
  }
  // A click is a press and a release on the same heading.
  const std::int32_t column = list_.HeadingAt(Fl::event_x());
  // Column 0 means the release was left of the headings and reports nothing; on a match, clearing
  // pressed_ uses the press up.
  if (column != 0 && column == std::exchange(pressed_, 0)) {
    list_.host_->HeadingPressed(list_.Number(), column);
  }
  return 1;
}

void DesktopList::Rows::draw() {
  draw_box();
  const int left = x() + Fl::box_dx(box());
  const int top = y() + Fl::box_dy(box());
  const int width = w() - Fl::box_dw(box());
  const int height = h() - Fl::box_dh(box());
  const int rowHeight = list_.RowHeight();
  fl_push_clip(left, top, width, height);
  fl_font(list_.font_.face, list_.font_.size);
  const bool focused = Fl::focus() == this;
  // One row more than fit whole: the last one shows in part.
  for (std::int32_t i = 0; i <= list_.VisibleRows(); ++i) {
    const std::int32_t row = list_.top_ + i;
    // Checked before text_ is called, so no text is asked for beyond the last row.
    if (row > list_.count_) break;
    const int rowTop = top + i * rowHeight;
    const bool selected = row == list_.selected_;
    if (selected) {
      fl_color(active_r() ? selection_color() : fl_inactive(selection_color()));
      fl_rectf(left, rowTop, width, rowHeight);
    }
    const Fl_Color ink =
        selected ? fl_contrast(FL_FOREGROUND_COLOR, selection_color()) : FL_FOREGROUND_COLOR;
    const std::vector<std::string> columns = Columns(list_.text_(row));
    int columnLeft = left;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const bool last = c + 1 >= columns.size() || c >= list_.widths_.size();
      const int columnWidth = last ? left + width - columnLeft : list_.widths_[c];
      if (columnWidth <= 0) break;
      fl_color(active_r() ? ink : fl_inactive(ink));
      // Clips each text to its column, so a long one does not run into the next; the max keeps the
      // clip width from going negative in a column narrower than the inset.
      fl_push_clip(columnLeft, rowTop, std::max(0, columnWidth - kTextInset), rowHeight);
      fl_draw(columns[c].c_str(), columnLeft + kTextInset, rowTop + rowHeight - fl_descent() - 1);
      fl_pop_clip();
      columnLeft += columnWidth;
      if (last) break;
    }
    if (selected && focused) {
      fl_color(ink);
      fl_line_style(FL_DOT);
      fl_rect(left, rowTop, width, rowHeight);
      // The line style stays in force for later drawing, so it is put back to solid.
      fl_line_style(FL_SOLID);
    }
  }
  fl_pop_clip();
}

int DesktopList::Rows::handle(int event) {
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
      redraw();
      return 1;
    case FL_PUSH:
    case FL_DRAG: {
      // Returning 0 leaves presses of the other buttons for another widget to take.
      if (Fl::event_button() != FL_LEFT_MOUSE) return 0;
      if (event == FL_PUSH && Fl::focus() != this) take_focus();
      const std::int32_t row = list_.RowAt(Fl::event_y());
      // A press or drag off the rows is accepted but leaves the selection unchanged.
      if (row == 0) return 1;
      list_.UserChooses(row);
      // The row is chosen first, so the host already knows the selection when the double-click
      // arrives as a key.
      if (event == FL_PUSH && Fl::event_clicks() != 0) {
        list_.host_->KeyPressed(list_.Number(), KeyMouseLeftTwice);
      }
      return 1;
    }
    case FL_RELEASE:
      return 1;
    case FL_MOUSEWHEEL:
      // Moves the view and not the selection: one step up from top 8 goes to 5, and ScrollTo stops
      // it at either end.
      list_.ScrollTo(list_.top_ + Fl::event_dy() * kWheelRows);
      return 1;
    case FL_KEYBOARD:
      // Keys held with Alt, Ctrl or Meta are left to the window, so they neither navigate nor
      // count as typed letters.
      if (Fl::event_state() & (FL_ALT | FL_CTRL | FL_META)) return 0;
      // Navigation is tried before typed text; when neither uses the key, 0 passes it on.
      return list_.Navigate(Fl::event_key()) || list_.JumpTo(Fl::event_text()) ? 1 : 0;
    default:
      return Fl_Widget::handle(event);
  }
}

}  // namespace rt::display
