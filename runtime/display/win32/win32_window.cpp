#include "runtime/display/win32/win32_window.h"

#include <algorithm>
#include <cwctype>

#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

constexpr const wchar_t* kClassName = L"kavrin";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// Control ids are the control numbers moved past the dialog manager's IDOK and IDCANCEL, which
// Enter and Escape send when no button claims them.
constexpr int kFirstId = 1000;
constexpr std::int32_t kLastNumber = 0xFFFF - kFirstId;

// The outline that holds a client area of this size.
SIZE OutlineOf(int clientWidth, int clientHeight) {
  RECT rect{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&rect, kStyle, FALSE, kExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

wchar_t MarkedLetter(const std::wstring& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towlower(text[i + 1]));
  }
  return 0;
}

// Centred on the primary screen's work area, inside it where it fits.
POINT CentredPlace(SIZE outline) {
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG width = work.right - work.left;
  const LONG height = work.bottom - work.top;
  return {work.left + std::max(0L, (width - outline.cx) / 2),
          work.top + std::max(0L, (height - outline.cy) / 2)};
}

}  // namespace

const wchar_t* Win32Window::ClassName() {
  return kClassName;
}

bool Win32Window::RegisterWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

void Win32Window::UnregisterWindowClass() {
  UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
}

Win32Window::Win32Window(const WindowDefinition& definition, const Cursor* cursor)
    : font_(ChooseDialogFont(definition.font, definition.fontSize)),
      wallpaper_(Wallpaper::FromBmp(definition.wallpaper)),
      cursor_(cursor) {
  int right = 1;
  int bottom = 1;
  for (const ControlDefinition& control : definition.controls) {
    if (control.type != CtlButton) continue;
    right = std::max(right, font_.X(control.left + control.width));
    bottom = std::max(bottom, font_.Y(control.top + control.height));
  }
  minimum_ = OutlineOf(right, bottom);
  const SIZE outline = OutlineOf(font_.X(definition.width), font_.Y(definition.height));
  const POINT place = CentredPlace(outline);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  window_.reset(CreateWindowExW(kExStyle, kClassName, Widen(definition.caption).c_str(), kStyle,
                                place.x, place.y, outline.cx, outline.cy, nullptr, nullptr,
                                instance, this));
  if (!window_) return;

  for (const ControlDefinition& control : definition.controls) {
    // Only push buttons are shown so far; other kinds are left out of the layout.
    if (control.type != CtlButton || control.number < 1 || control.number > kLastNumber) continue;
    const DWORD style =
        WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_NOTIFY | (control.skip ? 0 : WS_TABSTOP);
    const std::wstring text = Widen(control.text);
    HWND button = CreateWindowExW(
        0, L"BUTTON", text.c_str(), style, font_.X(control.left), font_.Y(control.top),
        font_.X(control.width), font_.Y(control.height), window_.get(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + control.number)), instance,
        nullptr);
    if (button == nullptr) continue;
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_.font.get()), FALSE);
    buttons_.push_back({control.number, MarkedLetter(text), UniqueWindow(button)});
  }

  reported_ = Outline();
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  UpdateWindow(window_.get());
  SetForegroundWindow(window_.get());
  open_ = true;
}

Win32Window::~Win32Window() {
  // Destroying the buttons and the window sends messages; none of them reaches this object.
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

Size Win32Window::Outline() const {
  RECT rect{};
  if (!window_ || !GetWindowRect(window_.get(), &rect)) return {};
  return {rect.right - rect.left, rect.bottom - rect.top};
}

HWND Win32Window::ButtonWindow(std::int32_t control) const {
  auto found = std::find_if(buttons_.begin(), buttons_.end(),
                            [control](const Button& b) { return b.number == control; });
  return found == buttons_.end() ? nullptr : found->window.get();
}

void Win32Window::FocusControl(std::int32_t control) {
  knownFocus_ = control;
  if (HWND button = ButtonWindow(control)) ::SetFocus(button);
}

void Win32Window::SetControlText(std::int32_t control, const std::string& text) {
  const std::wstring shown = Widen(text);
  if (control == 0) {
    SetWindowTextW(window_.get(), shown.c_str());
    return;
  }
  auto found = std::find_if(buttons_.begin(), buttons_.end(),
                            [control](const Button& b) { return b.number == control; });
  if (found == buttons_.end()) return;
  SetWindowTextW(found->window.get(), shown.c_str());
  found->letter = MarkedLetter(shown);
}

bool Win32Window::PressLetter(wchar_t letter) {
  const wchar_t lower = static_cast<wchar_t>(std::towlower(letter));
  for (const Button& button : buttons_) {
    if (button.letter != 0 && button.letter == lower && IsWindowEnabled(button.window.get())) {
      Pressed(button.number);
      return true;
    }
  }
  return false;
}

void Win32Window::RedrawControl(std::int32_t control) {
  if (control == 0) {
    RedrawWindow(window_.get(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  } else if (HWND button = ButtonWindow(control)) {
    InvalidateRect(button, nullptr, TRUE);
  }
}

void Win32Window::Pressed(std::int32_t number) {
  // The runtime takes a press as focusing its button too; the screen follows.
  knownFocus_ = number;
  HWND button = ButtonWindow(number);
  if (button != nullptr && GetFocus() != button) ::SetFocus(button);
  Report({.kind = Input::Kind::Press, .control = number});
}

void Win32Window::Focused(std::int32_t number) {
  // The focused button is the default one; the one before it is plain again.
  for (const Button& button : buttons_) {
    const LONG_PTR style = GetWindowLongPtrW(button.window.get(), GWL_STYLE);
    const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (isDefault != (button.number == number)) {
      SendMessageW(button.window.get(), BM_SETSTYLE,
                   button.number == number ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
  if (number == knownFocus_) return;
  knownFocus_ = number;
  // Showing the window focuses its first button; the runtime chooses the focus of its own.
  if (open_) Report({.kind = Input::Kind::Focus, .control = number});
}

void Win32Window::KeyboardFocus(bool has) {
  const bool known = hasKeyboard_.has_value();
  if (known && *hasKeyboard_ == has) return;
  hasKeyboard_ = has;
  if (known) Report({.kind = has ? Input::Kind::FocusGained : Input::Kind::FocusLost});
}

void Win32Window::Sized() {
  const Size outline = Outline();
  if (!open_ || outline == reported_) return;
  reported_ = outline;
  Report({.kind = Input::Kind::Resize, .size = outline});
}

void Win32Window::Command(int id, int notification) {
  const std::int32_t number = id - kFirstId;
  if (number < 1 || ButtonWindow(number) == nullptr) return;  // e.g. IDOK, IDCANCEL from keys
  if (notification == BN_CLICKED) Pressed(number);
  if (notification == BN_SETFOCUS) Focused(number);
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || !self->window_) return DefWindowProcW(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT Win32Window::Handle(UINT message, WPARAM w, LPARAM l) {
  HWND window = window_.get();
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(w), HIWORD(w));
      return 0;
    case DM_GETDEFID: {
      // The dialog manager's Enter presses the default button: the focused one.
      HWND focused = ButtonWindow(knownFocus_);
      return focused == nullptr ? 0 : MAKELRESULT(GetDlgCtrlID(focused), DC_HASDEFID);
    }
    case DM_SETDEFID:
      return TRUE;  // the default button follows the focus
    case WM_CLOSE:
      // The runtime decides whether the window closes.
      Report({.kind = Input::Kind::Close});
      return 0;
    case WM_SIZE:
      if (w != SIZE_MINIMIZED) Sized();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      limits->ptMinTrackSize = {minimum_.cx, minimum_.cy};
      return 0;
    }
    case WM_ACTIVATE:
      KeyboardFocus(LOWORD(w) != WA_INACTIVE);
      break;
    case WM_SETFOCUS: {
      // The window itself takes no keys: its focused button gets them back.
      HWND button = ButtonWindow(knownFocus_);
      if (button == nullptr) button = GetNextDlgTabItem(window, nullptr, FALSE);
      if (button != nullptr) ::SetFocus(button);
      return 0;
    }
    case WM_ERASEBKGND: {
      if (!wallpaper_) break;
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(w), &client, wallpaper_->Brush());
      return 1;
    }
    case WM_CTLCOLORBTN: {
      if (!wallpaper_) break;
      // The wallpaper shows through around the buttons, its tiles lined up with the window's.
      RECT place{};
      GetWindowRect(reinterpret_cast<HWND>(l), &place);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
      SetBrushOrgEx(reinterpret_cast<HDC>(w), -place.left, -place.top, nullptr);
      return reinterpret_cast<LRESULT>(wallpaper_->Brush());
    }
    case WM_SETCURSOR:
      if (*cursor_ == Cursor::Wait && LOWORD(l) == HTCLIENT) {
        ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace rt::display
