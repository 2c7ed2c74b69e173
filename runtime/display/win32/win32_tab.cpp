/*
 * Adds one item to the parent's tab control and works on it through sheet_ and index_. With
 * another kind of parent, sheet_ stays null and the tab is never selected.
 */
#include "runtime/display/win32/win32_tab.h"

#include <array>

#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

bool IsSheet(HWND window) {
  std::array<wchar_t, 32> name{};
  if (window == nullptr || GetClassNameW(window, name.data(), name.size()) == 0) return false;
  return lstrcmpiW(name.data(), WC_TABCONTROLW) == 0;
}

}  // namespace

Win32Tab::Win32Tab(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  if (!IsSheet(setting.parent)) return;
  sheet_ = setting.parent;
  std::wstring text = Widen(definition.text);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  // Inserting at the current count appends: the third tab gets index 2 and is reported as 3.
  const auto count = static_cast<int>(SendMessageW(sheet_, TCM_GETITEMCOUNT, 0, 0));
  index_ = static_cast<int>(
      SendMessageW(sheet_, TCM_INSERTITEMW, count, reinterpret_cast<LPARAM>(&item)));
  SetLetter(text);
}

bool Win32Tab::Selected() const {
  return sheet_ != nullptr && SendMessageW(sheet_, TCM_GETCURSEL, 0, 0) == index_;
}

bool Win32Tab::ShowsInside() const {
  return Selected();
}

void Win32Tab::LetterPressed() {
  // A tab already selected is not reported again.
  if (sheet_ == nullptr || Selected()) return;
  SendMessageW(sheet_, TCM_SETCURSEL, static_cast<WPARAM>(index_), 0);
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the host is told here.
  Host().TabSelected(Definition().parent, index_ + 1);
}

void Win32Tab::SetText(const std::string& text) {
  std::wstring shown = Widen(text);
  // The letter follows the new text even when there is no sheet.
  SetLetter(shown);
  if (sheet_ == nullptr) return;
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = shown.data();
  SendMessageW(sheet_, TCM_SETITEMW, static_cast<WPARAM>(index_), reinterpret_cast<LPARAM>(&item));
}

}  // namespace rt::display
