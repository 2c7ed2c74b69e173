#include "runtime/display/win32/win32_list.h"

#include <algorithm>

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
  Create(WC_LISTVIEWW, L"",
         WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER |
             (definition.skip ? 0 : WS_TABSTOP),
         WS_EX_CLIENTEDGE);
  if (Window() == nullptr) return;
  SendMessageW(Window(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SetText(definition.text);
}

void Win32List::SetText(const std::string& text) {
  headings_ = text.empty() ? std::vector<std::wstring>{} : Columns(text);
  const LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
  const LONG_PTR wanted = headings_.empty() ? style | LVS_NOCOLUMNHEADER
                                            : style & ~static_cast<LONG_PTR>(LVS_NOCOLUMNHEADER);
  if (wanted != style) SetWindowLongPtrW(Window(), GWL_STYLE, wanted);
  Lay();
}

void Win32List::SetRows(const std::vector<std::string>& rows) {
  rows_.clear();
  for (const std::string& row : rows) rows_.push_back(Columns(row));
  selection_ = 0;
  Lay();
}

void Win32List::Lay() {
  HWND list = Window();
  selecting_ = true;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  std::size_t columns = std::max<std::size_t>(1, headings_.size());
  for (const auto& row : rows_) columns = std::max(columns, row.size());

  for (std::size_t c = 0; c < columns; ++c) {
    std::wstring heading = c < headings_.size() ? headings_[c] : L"";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = heading.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t c = 0; c < rows_[r].size(); ++c) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = rows_[r][c].data();
      SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, r,
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  // Each column as wide as its widest text or heading; the last one fills the rest of the list.
  for (std::size_t c = 0; c + 1 < columns; ++c) {
    int widest = c < headings_.size() ? TextWidth(headings_[c]) : 0;
    for (const auto& row : rows_) {
      if (c < row.size()) widest = std::max(widest, TextWidth(row[c]));
    }
    SendMessageW(list, LVM_SETCOLUMNWIDTH, c, widest + Font().charWidth * 2);
  }
  SendMessageW(list, LVM_SETCOLUMNWIDTH, columns - 1, LVSCW_AUTOSIZE_USEHEADER);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  selecting_ = false;
  SetSelection(selection_);
}

int Win32List::TextWidth(const std::wstring& text) const {
  return static_cast<int>(
      SendMessageW(Window(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void Win32List::SetSelection(std::int32_t selection) {
  HWND list = Window();
  const auto count = static_cast<std::int32_t>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if (selection < 0 || selection > count) selection = 0;
  selection_ = selection;
  selecting_ = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  if (selection > 0) {
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, selection - 1, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, selection - 1, FALSE);
  }
  selecting_ = false;
}

LRESULT Win32List::Notify(NMHDR& header) {
  switch (header.code) {
    case NM_RCLICK:
      // The list view follows the right button itself until it is released.
      RightReleased();
      return 0;
    case NM_CUSTOMDRAW:
      return Drawn(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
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

LRESULT Win32List::Drawn(NMLVCUSTOMDRAW& draw) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  // The selected row stands out when the list has no focus too: in a form it is the value.
  const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
  if (SendMessageW(Window(), LVM_GETITEMSTATE, row, LVIS_SELECTED) == 0) return CDRF_DODEFAULT;
  if (GetFocus() == Window()) return CDRF_DODEFAULT;
  draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
  draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
  return CDRF_NEWFONT;
}

}  // namespace rt::display
