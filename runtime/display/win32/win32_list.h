#pragma once
// A list (a report-style list view over rows it asks for): rows of '\t'-separated columns, one row
// selectable. The list view holds no rows: it asks for the texts of the rows it paints, so a list
// of many rows costs what a screenful costs. The list's text, when set, holds its column headings
// the same way; without it there is no heading bar. Columns are as wide as their widest text among
// the headings and the first screenful of rows; the last fills the rest. The user's choice of
// another row (a click, the arrow and page keys, Home, End, or letters typed: the next row whose
// first column starts with them) is reported as a new selection, from 1; Delete and a double-click
// on a row as keys; a click on a column heading with the heading's column, from 1. Once the user
// has dragged a heading's edge, or the widths have been set, the list keeps them whatever rows it
// shows, until its headings change.

#include <string>
#include <vector>

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32List final : public Win32Control {
 public:
  Win32List(const ControlDefinition& definition, const ControlSetting& setting);

  bool TakesFocus() const override { return true; }
  void SetText(const std::string& text) override;
  void SetRows(std::int32_t count, const RowText& text) override;
  void SetSelection(std::int32_t selection) override;
  // The header's own sort arrow.
  void SetSortMark(std::int32_t column, bool down) override;
  std::vector<std::int32_t> ColumnWidths() const override;
  void SetColumnWidths(const std::vector<std::int32_t>& widths) override;
  bool ColumnWidthsChosen() const override;
  LRESULT Notify(NMHDR& header) override;

 private:
  void Lay();  // the columns for the headings and the first screenful of rows
  // The widths the list view shows of the columns but the last.
  std::vector<int> ShownWidths() const;
  void ShowSortMark();
  int TextWidth(const std::wstring& text) const;
  // The columns of row `item` (from 0); the last row asked for is kept, since the list view asks
  // for each column of a row in turn.
  const std::vector<std::wstring>& RowColumns(int item);
  void GiveText(NMLVDISPINFOW& info);
  LRESULT Found(const NMLVFINDITEMW& find);
  LRESULT Drawn(NMLVCUSTOMDRAW& draw);
  // A cell as the list view draws one, its text with Uniscribe's font fallback (fallback_text):
  // the list view's own drawing shows a bar for each character its font lacks.
  void DrawCell(HDC dc, int item, int column);

  std::vector<std::wstring> headings_;
  std::int32_t count_ = 0;
  RowText text_;
  int keptItem_ = -1;  // -1 = none kept
  std::vector<std::wstring> keptColumns_;
  std::int32_t selection_ = 0;   // the selected row as the runtime last knew it, from 1
  std::int32_t sortColumn_ = 0;  // the heading marked as sorted by, from 1; 0 = none
  bool sortDown_ = false;
  bool selecting_ = false;   // the runtime's own selection is under way: nothing to report
  std::size_t columns_ = 0;  // the columns laid
  std::vector<int> laid_;    // the widths the list gave its columns but the last
  bool chosen_ = false;      // laid_ are the user's or the program's: kept, not fitted
};

}  // namespace rt::display
