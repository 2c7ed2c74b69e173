#include "runtime/display/win32/win32_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/display/codes.h"
#include "runtime/display/column_widths.h"
#include "runtime/display/row_search.h"
#include "runtime/display/win32/fallback_text.h"
#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

std::vector<std::wstring> Columns(const std::string& text) {
  std::vector<std::wstring> columns;
  const std::wstring wide = Widen(text);
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = wide.find(L'\t', from);
    columns.push_back(wide.substr(from, tab - from));
    if (tab == std::wstring::npos) return columns;
    from = tab + 1;
  }
}

}  // namespace

Win32List::Win32List(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  // The headings are buttons: a click on one is reported (LVN_COLUMNCLICK).
  Create(WC_LISTVIEWW, L"",
         WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
             (definition.skip ? 0 : WS_TABSTOP),
         WS_EX_CLIENTEDGE);
  if (Window() == nullptr) return;
  SendMessageW(Window(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  if (definition.readOnly) EnableWindow(Window(), FALSE);
  SetText(definition.text);
}

void Win32List::SetText(const std::string& text) {
  std::vector<std::wstring> headings = text.empty() ? std::vector<std::wstring>{} : Columns(text);
  if (headings != headings_) {  // other columns: fitted anew
    chosen_ = false;
    laid_.clear();
  }
  headings_ = std::move(headings);
  const LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
  const LONG_PTR wanted = headings_.empty() ? style | LVS_NOCOLUMNHEADER
                                            : style & ~static_cast<LONG_PTR>(LVS_NOCOLUMNHEADER);
  if (wanted != style) SetWindowLongPtrW(Window(), GWL_STYLE, wanted);
  Lay();
}

void Win32List::SetRows(std::int32_t count, const RowText& text) {
  SetSelection(0);
  count_ = text ? std::max(count, 0) : 0;
  text_ = text;
  Lay();
}

const std::vector<std::wstring>& Win32List::RowColumns(int item) {
  if (item != keptItem_) {
    keptColumns_ =
        item >= 0 && item < count_ ? Columns(text_(item + 1)) : std::vector<std::wstring>{};
    keptItem_ = item;
  }
  return keptColumns_;
}

std::vector<int> Win32List::ShownWidths() const {
  std::vector<int> widths;
  for (std::size_t c = 0; c + 1 < columns_; ++c) {
    widths.push_back(static_cast<int>(SendMessageW(Window(), LVM_GETCOLUMNWIDTH, c, 0)));
  }
  return widths;
}

std::vector<std::int32_t> Win32List::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  for (const int width : ShownWidths()) widths.push_back(ColumnWidthWithin(width));
  return widths;
}

// Widths other than those laid last are the user's, who dragged a heading's edge since.
bool Win32List::ColumnWidthsChosen() const {
  return chosen_ || (!laid_.empty() && ShownWidths() != laid_);
}

void Win32List::SetColumnWidths(const std::vector<std::int32_t>& widths) {
  std::optional<std::vector<int>> kept = WishedColumnWidths(widths, columns_);
  if (!kept) return;
  // Shown before the list is laid again, which would take other widths for the user's.
  for (std::size_t c = 0; c < kept->size(); ++c) {
    SendMessageW(Window(), LVM_SETCOLUMNWIDTH, c, (*kept)[c]);
  }
  laid_ = std::move(*kept);
  chosen_ = true;
  Lay();
}

void Win32List::Lay() {
  HWND list = Window();
  // Widths other than those laid last are the user's, who dragged a heading's edge.
  if (!laid_.empty() && ShownWidths() != laid_) {
    laid_ = ShownWidths();
    for (int& width : laid_) width = ColumnWidthWithin(width);
    chosen_ = true;
  }
  selecting_ = true;
  keptItem_ = -1;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  SendMessageW(list, LVM_SETITEMCOUNT, count_, 0);
  // The first screenful of rows: those the list shows before the user scrolls.
  const auto perPage = static_cast<std::int32_t>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  const std::int32_t measured = std::min(count_, std::max(perPage, 1) + 1);
  std::vector<int> widest(std::max<std::size_t>(1, headings_.size()), 0);
  for (std::size_t c = 0; c < headings_.size(); ++c) widest[c] = TextWidth(headings_[c]);
  for (int item = 0; item < measured; ++item) {
    const auto& columns = RowColumns(item);
    if (widest.size() < columns.size()) widest.resize(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      widest[c] = std::max(widest[c], TextWidth(columns[c]));
    }
  }
  const std::size_t columns = widest.size();
  for (std::size_t c = 0; c < columns; ++c) {
    std::wstring heading = c < headings_.size() ? headings_[c] : L"";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = heading.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  // The client area may not have made room for the vertical scroll bar yet while redrawing is off.
  RECT client{};
  GetClientRect(list, &client);
  int available = client.right - client.left;
  const bool barShown = (GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) != 0;
  if (!barShown && count_ > std::max(perPage, 1)) available -= GetSystemMetrics(SM_CXVSCROLL);
  // Each column as wide as its widest text, as long as that leaves the others theirs; the last
  // one fills the rest of the list, worked out here, since the list view's own way to fit a
  // column may measure every row.
  const int padding = Font().charWidth * 2;
  std::vector<int> wanted;
  std::vector<int> least;
  for (std::size_t c = 0; c < columns; ++c) {
    wanted.push_back(widest[c] + padding);
    least.push_back((c < headings_.size() ? TextWidth(headings_[c]) : 0) + padding);
  }
  if (!chosen_ || laid_.size() + 1 != columns) {
    laid_ = FitColumnWidths(wanted, least, available);
    chosen_ = false;
  }
  columns_ = columns;
  const std::vector<int>& widths = laid_;
  int used = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, c, widths[c]);
    used += widths[c];
  }
  SendMessageW(list, LVM_SETCOLUMNWIDTH, columns - 1, std::max(wanted.back(), available - used));
  ShowSortMark();  // the columns were made anew
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  selecting_ = false;
  SetSelection(selection_);
}

void Win32List::SetSortMark(std::int32_t column, bool down) {
  sortColumn_ = column;
  sortDown_ = down;
  ShowSortMark();
}

void Win32List::ShowSortMark() {
  HWND header = reinterpret_cast<HWND>(SendMessageW(Window(), LVM_GETHEADER, 0, 0));
  if (header == nullptr) return;
  const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int c = 0; c < count; ++c) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c + 1 == sortColumn_) item.fmt |= sortDown_ ? HDF_SORTDOWN : HDF_SORTUP;
    SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
  }
}

int Win32List::TextWidth(const std::wstring& text) const {
  // As the cells draw it, with the fonts that have its characters.
  HDC dc = GetDC(Window());
  const HGDIOBJ before = SelectObject(dc, Font().font.get());
  const int width = FallbackTextWidth(dc, text);
  SelectObject(dc, before);
  ReleaseDC(Window(), dc);
  return width;
}

void Win32List::SetSelection(std::int32_t selection) {
  HWND list = Window();
  if (selection < 0 || selection > count_) selection = 0;
  selecting_ = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  // Only the row that holds the selection gives it up: a change of every row at once (item -1)
  // costs a call per row in some list views (Wine's), which a list of many rows cannot afford.
  if (selection_ > 0) {
    SendMessageW(list, LVM_SETITEMSTATE, selection_ - 1, reinterpret_cast<LPARAM>(&state));
  }
  selection_ = selection;
  if (selection > 0) {
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, selection - 1, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, selection - 1, FALSE);
  }
  selecting_ = false;
}

void Win32List::GiveText(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const auto& columns = RowColumns(item.iItem);
  const std::wstring none;
  const std::wstring& text =
      item.iSubItem >= 0 && static_cast<std::size_t>(item.iSubItem) < columns.size()
          ? columns[static_cast<std::size_t>(item.iSubItem)]
          : none;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
  std::copy_n(text.data(), length, item.pszText);
  item.pszText[length] = L'\0';
}

LRESULT Win32List::Notify(NMHDR& header) {
  switch (header.code) {
    case NM_RCLICK:
      // The list view follows the right button itself until it is released.
      RightReleased();
      return 0;
    case NM_CUSTOMDRAW:
      return Drawn(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    case LVN_GETDISPINFOW:
      GiveText(reinterpret_cast<NMLVDISPINFOW&>(header));
      return 0;
    case LVN_ODFINDITEMW:
      return Found(reinterpret_cast<const NMLVFINDITEMW&>(header));
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
        Host().Report({.kind = Input::Kind::Key, .control = Number(), .key = KeyDelete});
      }
      return 0;
    case NM_DBLCLK:
      if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0) {
        Host().Report({.kind = Input::Kind::Key, .control = Number(), .key = KeyMouseLeftTwice});
      }
      return 0;
    case LVN_COLUMNCLICK:
      Host().Report({.kind = Input::Kind::Heading,
                     .control = Number(),
                     .selection = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem + 1});
      return 0;
    case LVN_ITEMCHANGED:
      break;
    default:
      return 0;
  }
  if (selecting_) return 0;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  const bool selected =
      (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0;
  if (!selected || change.iItem < 0) return 0;
  const std::int32_t row = change.iItem + 1;
  if (row == selection_) return 0;
  selection_ = row;
  Host().Report({.kind = Input::Kind::NewSelection, .control = Number(), .selection = row});
  return 0;
}

LRESULT Win32List::Found(const NMLVFINDITEMW& find) {
  // The list view asks for the row that the letters typed so far lead to, from the row given on
  // (after the selected one for a first letter, the selected one for a further letter). One letter
  // typed again goes on to the next row with it, as the other displays' lists do.
  const LVFINDINFOW& info = find.lvfi;
  if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || info.psz == nullptr) return -1;
  std::wstring typed(info.psz);
  const bool oneLetter =
      typed.size() > 1 && typed.find_first_not_of(typed[0]) == std::wstring::npos;
  if (oneLetter) typed.resize(1);
  const std::int32_t from = find.iStart + (oneLetter ? 2 : 1);
  const std::int32_t row = FindRowStartingWith(count_, text_, from, Narrow(typed), ListCollation(),
                                               OrderOfSortMark(sortColumn_, sortDown_));
  return row - 1;  // -1 when none
}

LRESULT Win32List::Drawn(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      DrawCell(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem);
      return CDRF_SKIPDEFAULT;
    default:
      return CDRF_DODEFAULT;
  }
}

void Win32List::DrawCell(HDC dc, int item, int column) {
  HWND list = Window();
  RECT cell{.left = LVIR_BOUNDS, .top = column};
  if (SendMessageW(list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell)) == 0) return;
  // The first column's bounds are the whole row's.
  if (column == 0)
    cell.right = cell.left + static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  // The selected row stands out when the list has no focus too: in a form it is the value.
  const bool selected = SendMessageW(list, LVM_GETITEMSTATE, item, LVIS_SELECTED) != 0;
  const bool enabled = IsWindowEnabled(list) != FALSE;
  const int back = selected ? COLOR_HIGHLIGHT : enabled ? COLOR_WINDOW : COLOR_BTNFACE;
  const int ink = selected ? COLOR_HIGHLIGHTTEXT : enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  FillRect(dc, &cell, GetSysColorBrush(back));
  const auto& columns = RowColumns(item);
  if (static_cast<std::size_t>(column) >= columns.size()) return;
  const int inset = Font().charWidth;  // as the list view sets its texts off the column's edge
  const RECT text{cell.left + inset, cell.top, cell.right - inset / 2, cell.bottom};
  if (text.right <= text.left) return;
  const HGDIOBJ before = SelectObject(dc, Font().font.get());
  SetTextColor(dc, GetSysColor(ink));
  SetBkMode(dc, TRANSPARENT);
  DrawFallbackText(dc, columns[static_cast<std::size_t>(column)], text.left, text);
  SelectObject(dc, before);
}

}  // namespace rt::display
