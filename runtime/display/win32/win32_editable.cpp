#include "runtime/display/win32/win32_editable.h"

#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

constexpr COLORREF kRequiredTint = RGB(255, 248, 220);

}  // namespace

Win32Editable::Win32Editable(const ControlDefinition& definition, const ControlSetting& setting,
                             DWORD style)
    : Win32Control(definition, setting) {
  const bool inTabOrder = !definition.skip;
  Create(L"EDIT", L"", WS_VISIBLE | style | (inTabOrder ? WS_TABSTOP : 0), WS_EX_CLIENTEDGE);
  if (definition.required) requiredTint_.reset(CreateSolidBrush(kRequiredTint));
}

void Win32Editable::SetText(const std::string& text) {
  known_ = text;
  if (Window() != nullptr) SetWindowTextW(Window(), Shown(text).c_str());
}

void Win32Editable::ReportTyping() {
  if (Window() == nullptr) return;
  const int length = GetWindowTextLengthW(Window());
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(Window(), shown.data(), length + 1)));
  std::string typed = Typed(shown);
  if (typed == known_) return;
  known_ = typed;
  Host().Report({.kind = Input::Kind::Type, .control = Number(), .text = std::move(typed)});
}

HBRUSH Win32Editable::EditBackground(HDC dc) {
  if (!requiredTint_) return nullptr;
  SetBkColor(dc, kRequiredTint);
  return requiredTint_.get();
}

std::wstring Win32Editable::Shown(const std::string& text) const {
  return Widen(text);
}

std::string Win32Editable::Typed(const std::wstring& shown) const {
  return Narrow(shown);
}

}  // namespace rt::display
