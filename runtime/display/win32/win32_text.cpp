/*
 * Converts line ends between the runtime and a multi-line edit control. The first text is set in
 * this constructor, where the Shown below is already in force.
 */
#include "runtime/display/win32/win32_text.h"

#include "runtime/display/win32/wide_text.h"

namespace rt::display {

Win32Text::Win32Text(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Editable(definition, setting,
                    ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL) {
  SetText(definition.text);
}

std::wstring Win32Text::Shown(const std::string& text) const {
  std::wstring shown;
  for (wchar_t c : Widen(text)) {
    // "a\nb" becomes "a\r\nb", while a "\r\n" already there is not doubled.
    if (c == L'\n' && (shown.empty() || shown.back() != L'\r')) shown += L'\r';
    shown += c;
  }
  return shown;
}

std::string Win32Text::Typed(const std::wstring& shown) const {
  std::wstring lines;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Only a "\r" right before "\n" is dropped; a lone one stays.
    if (shown[i] == L'\r' && i + 1 < shown.size() && shown[i + 1] == L'\n') continue;
    lines += shown[i];
  }
  return Narrow(lines);
}

}  // namespace rt::display
