#include "runtime/display/win32/win32_control.h"

#include "runtime/display/codes.h"
#include "runtime/display/marked_letter.h"
#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

constexpr UINT_PTR kSubclassId = 1;

bool AltHeld(LPARAM l) {
  return (l & (1 << 29)) != 0;
}

}  // namespace

Win32Control::Win32Control(const ControlDefinition& definition, const ControlSetting& setting)
    : definition_(definition), setting_(setting) {
  if (!definition.font.empty()) ownFont_ = ChooseDialogFont(definition.font, setting.points);
}

Win32Control::~Win32Control() {
  // Destroying the window sends messages; none of them reaches this object.
  if (window_) RemoveWindowSubclass(window_.get(), Subclass, kSubclassId);
}

void Win32Control::Create(const wchar_t* className, const std::wstring& text, DWORD style,
                          DWORD exStyle) {
  const DialogFont& unit = *setting_.font;
  // Siblings overlap where one holds another; each paints only where none above it does.
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  window_.reset(CreateWindowExW(
      exStyle, className, text.c_str(), style, unit.X(definition_.left), unit.Y(definition_.top),
      unit.X(definition_.width), unit.Y(definition_.height), setting_.window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + definition_.number)),
      GetModuleHandleW(nullptr), nullptr));
  if (!window_) return;
  SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font().font.get()), FALSE);
  SetWindowSubclass(window_.get(), Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Win32Control::SetText(const std::string& text) {
  SetCaption(Widen(text));
}

void Win32Control::SetCaption(const std::wstring& text) {
  if (window_) SetWindowTextW(window_.get(), text.c_str());
  SetLetter(text);
}

void Win32Control::SetLetter(const std::wstring& text) {
  letter_ = MarkedLetter(text);
}

void Win32Control::RightReleased() {
  if (!rightDown_) return;
  rightDown_ = false;
  Host().Report({.kind = Input::Kind::Key, .control = Number(), .key = KeyMouseRightUp});
}

LRESULT CALLBACK Win32Control::Subclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR self) {
  auto* control = reinterpret_cast<Win32Control*>(self);
  if (std::optional<LRESULT> answer = control->Message(message, w, l)) return *answer;
  if (std::optional<LRESULT> answer = control->Common(message, w, l)) return *answer;
  return DefSubclassProc(window, message, w, l);
}

std::optional<LRESULT> Win32Control::Common(UINT message, WPARAM w, LPARAM l) {
  HWND window = window_.get();
  switch (message) {
    case WM_KILLFOCUS:
      ReportTyping();
      break;
    case WM_SETFOCUS:
      Host().Focused(Number());
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // F1-F12 belong to the program (Alt+F4 still closes the window); F10 opens no menu.
      if (w >= VK_F1 && w <= VK_F12 && !AltHeld(l)) {
        Host().Report({.kind = Input::Kind::Key,
                       .control = Number(),
                       .key = KeyF1 + static_cast<std::int32_t>(w - VK_F1)});
        return 0;
      }
      break;
    case WM_RBUTTONDOWN:
      // The key goes to the focused control, so the click focuses the control it is in.
      if (TakesFocus() && GetFocus() != window) ::SetFocus(window);
      rightDown_ = true;
      Host().Report({.kind = Input::Kind::Key, .control = Number(), .key = KeyMouseRight});
      break;
    case WM_RBUTTONUP:
      // Taken here: the program's own menus answer the right button, not the system's.
      RightReleased();
      return 0;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace rt::display
