#pragma once
// A list: rows of text, one of them selectable, columns apart at '\t', with a line of column
// headings above the rows when the list's text holds any. The list paints only the rows on screen,
// asking for their texts as it draws them, so a list of many rows costs what a screenful costs.
// Columns are as wide as their widest text among the headings and the first screenful of rows; the
// last takes the rest. Choosing a row (a click, Up, Down, Page Up, Page Down, Home, End, or
// letters: the next row whose first column starts with those typed in quick succession) is
// reported at once; the wheel and the scroll bar scroll without choosing. A double-click on a row
// is reported as a key; a click on a column heading with the heading's column. The edge between
// two headings can be dragged (the cursor shows where): from then on the list keeps the widths
// the user gave, whatever rows it shows, until its headings change, showing each as far as the
// list's width leaves every later column its heading (the list does not scroll sideways).

#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>

#include <string_view>

#include "runtime/display/desktop/desktop_control.h"
#include "runtime/display/row_search.h"

namespace rt::display {

class DesktopList final : public Fl_Group, public DesktopControl {
 public:
  DesktopList(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  void Focus() override;
  void SetRows(std::int32_t count, const RowText& text) override;
  void Select(std::int32_t selection) override;
  // A small triangle at the heading's right end, its point up or down.
  void SetSortMark(std::int32_t column, bool down) override;
  std::vector<std::int32_t> ColumnWidths() const override;
  void SetColumnWidths(const std::vector<std::int32_t>& widths) override;
  bool ColumnWidthsChosen() const override { return !chosen_.empty(); }

  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;

 private:
  class Headings final : public Fl_Widget {
   public:
    Headings(int x, int y, int w, int h, DesktopList& list) : Fl_Widget(x, y, w, h), list_(list) {}
    void draw() override;
    int handle(int event) override;

   private:
    // The cursor shows whether a press at `x` would drag an edge.
    void ShowEdge(int x);

    DesktopList& list_;
    std::int32_t pressed_ = 0;   // the heading a press went down on
    std::int32_t dragging_ = 0;  // the column whose right edge a press took, from 1; 0 = none
    int grab_ = 0;               // how far right of that edge the press went down
  };

  // The rows on screen, drawn from the list's row texts.
  class Rows final : public Fl_Widget {
   public:
    Rows(int x, int y, int w, int h, DesktopList& list) : Fl_Widget(x, y, w, h), list_(list) {}
    void draw() override;
    int handle(int event) override;

   private:
    DesktopList& list_;
  };

  static void Scrolled(Fl_Widget* widget, void* data);
  void ShowText() override;
  void Layout();
  void MeasureColumns();      // from the headings and the rows on screen, anew
  void MeasureVisibleRows();  // widens the columns for the rows on screen
  void Widen(std::vector<int>& widths, const std::vector<std::string>& columns) const;
  void FitColumns();  // shares the rows' width among the columns measured
  int RowHeight() const;
  int SortMarkSize() const { return font_.charHeight / 2 * 2; }  // the mark's width, even
  std::int32_t VisibleRows() const;                              // rows that fit whole, at least 1
  std::int32_t RowAt(int y) const;                               // 0 = none
  std::int32_t HeadingAt(int x) const;  // the column under `x`, from 1; 0 = none
  // The column whose right edge is at `x`, give or take a few pixels, from 1; 0 = none. The last
  // column has no edge to drag: it takes what is left.
  std::int32_t EdgeAt(int x) const;
  int LeftOf(std::int32_t column) const;  // the left edge of column `column` (from 1)
  // The user dragged the right edge of `column` to make it `width` pixels.
  void Drag(std::int32_t column, int width);
  void ScrollTo(std::int32_t top);
  void ShowRow(std::int32_t row);
  // The user chose `row` (clamped to the rows there are): selects it, shows it, reports it.
  void UserChooses(std::int32_t row);
  // What a navigation key does to the selection; false for any other key.
  bool Navigate(int key);
  // What a typed character does: chooses the next row that starts with what was typed; false for
  // no character.
  bool JumpTo(std::string_view typed);

  ControlHost* host_ = nullptr;
  DialogFont font_;
  std::vector<std::string> headings_;
  std::int32_t count_ = 0;
  RowText text_;
  std::int32_t top_ = 1;         // the first row on screen
  std::int32_t selected_ = 0;    // 0 = none
  TypedSearch search_;           // the letters typed
  std::int32_t sortColumn_ = 0;  // the heading marked as sorted by, from 1; 0 = none
  bool sortDown_ = false;
  std::vector<int> wanted_;  // each column's widest text (its heading and the rows shown)
  std::vector<int> least_;   // each column's heading
  std::vector<int> widths_;  // each column's width but the last one's, which takes the rest
  std::vector<int> chosen_;  // the user's or the program's widths, kept; none = fitted
  Headings headingsLine_;
  Rows rows_;
  Fl_Scrollbar scrollbar_;
};

}  // namespace rt::display
