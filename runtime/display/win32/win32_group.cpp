#include "runtime/display/win32/win32_group.h"

#include "runtime/display/win32/wide_text.h"

namespace rt::display {

Win32Group::Win32Group(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  const std::wstring text = Widen(definition.text);
  Create(L"BUTTON", text, WS_VISIBLE | BS_GROUPBOX);
  SetLetter(text);
}

void Win32Group::LetterPressed() {
  Host().FocusInside(Number());
}

std::optional<LRESULT> Win32Group::Message(UINT message, WPARAM w, LPARAM) {
  if (message != WM_ERASEBKGND) return std::nullopt;
  // The system's group box leaves its inside unpainted; the window does not paint under its
  // children, so the frame paints it as the window would.
  RECT inside{};
  GetClientRect(Window(), &inside);
  const auto dc = reinterpret_cast<HDC>(w);
  FillRect(dc, &inside, Host().BackgroundFor(Window(), dc));
  return 1;
}

}  // namespace rt::display
