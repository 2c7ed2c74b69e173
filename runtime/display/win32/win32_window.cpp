#include "runtime/display/win32/win32_window.h"

#include <algorithm>
#include <cwctype>

#include "runtime/display/anchored_place.h"
#include "runtime/display/codes.h"
#include "runtime/display/win32/make_control.h"
#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

constexpr const wchar_t* kClassName = L"kavrin";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// Posted to itself after a resize below the minimum (the dialog messages take WM_USER's range).
constexpr UINT kHeldToMinimum = WM_APP + 1;

// The outline that holds a client area of this size.
SIZE OutlineOf(int clientWidth, int clientHeight) {
  RECT rect{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&rect, kStyle, FALSE, kExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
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

bool Held(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

const wchar_t* Win32Window::ClassName() {
  return kClassName;
}

bool Win32Window::RegisterWindowClass() {
  // The lists and sheets are the common controls' list views and tab controls.
  INITCOMMONCONTROLSEX common{};
  common.dwSize = sizeof common;
  common.dwICC = ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES;
  if (!InitCommonControlsEx(&common)) return false;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // The program's icon is its icon resource 1; a program without one shows the system's.
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

void Win32Window::UnregisterWindowClass() {
  UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
}

Win32Window::Win32Window(const WindowDefinition& definition, const Cursor* cursor, HWND owner)
    : font_(ChooseDialogFont(definition.font, definition.fontSize)),
      points_(definition.fontSize),
      wallpaper_(Wallpaper::FromBmp(definition.wallpaper)),
      cursor_(cursor) {
  int right = 1;
  int bottom = 1;
  for (const ControlDefinition& control : definition.controls) {
    if (control.type == CtlTab) continue;  // a tab has no place of its own
    right = std::max(right, font_.X(control.left + control.width));
    bottom = std::max(bottom, font_.Y(control.top + control.height));
  }
  minimum_ = OutlineOf(right, bottom);
  designed_ = {font_.X(definition.width), font_.Y(definition.height)};
  const SIZE outline = OutlineOf(font_.X(definition.width), font_.Y(definition.height));
  const POINT place = CentredPlace(outline);
  window_.reset(CreateWindowExW(kExStyle, kClassName, Widen(definition.caption).c_str(), kStyle,
                                place.x, place.y, outline.cx, outline.cy, owner, nullptr,
                                GetModuleHandleW(nullptr), this));
  if (!window_) return;
  MakeControls(definition);

  reported_ = Outline();
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  UpdateWindow(window_.get());
  SetForegroundWindow(window_.get());
  open_ = true;
}

Win32Window::~Win32Window() {
  // Destroying the controls and the window sends messages; none of them reaches this object.
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void Win32Window::MakeControls(const WindowDefinition& definition) {
  for (const ControlDefinition& control : definition.controls) {
    if (control.number < 1 || control.number > kLastControlNumber) continue;
    const Win32Control* parent = Find(control.parent);
    const ControlSetting setting{.window = window_.get(),
                                 .parent = parent == nullptr ? nullptr : parent->Window(),
                                 .font = &font_,
                                 .points = points_,
                                 .host = this};
    if (auto made = MakeControl(control, setting)) controls_.push_back(std::move(made));
  }
  StackHolders();
  for (const auto& control : controls_) {
    if (control->Definition().type == CtlSheet) control->SetSelection(1);
  }
  ShowSelectedTabs();
}

Win32Control* Win32Window::Find(std::int32_t number) const {
  if (number == 0) return nullptr;
  auto found = std::find_if(controls_.begin(), controls_.end(),
                            [number](const auto& c) { return c->Number() == number; });
  return found == controls_.end() ? nullptr : found->get();
}

Win32Control* Win32Window::ControlOf(HWND window) const {
  if (window == nullptr) return nullptr;
  auto found = std::find_if(controls_.begin(), controls_.end(),
                            [window](const auto& c) { return c->Window() == window; });
  return found == controls_.end() ? nullptr : found->get();
}

Win32Control* Win32Window::Parent(const Win32Control& control) const {
  const std::int32_t parent = control.Definition().parent;
  return parent == control.Number() ? nullptr : Find(parent);
}

bool Win32Window::Inside(const Win32Control& control, std::int32_t holder) const {
  // Bounded, so that parents named in a circle end the walk.
  const Win32Control* at = Parent(control);
  for (std::size_t steps = 0; at != nullptr && steps < controls_.size(); ++steps) {
    if (at->Number() == holder) return true;
    at = Parent(*at);
  }
  return false;
}

bool Win32Window::OnScreen(const Win32Control& control) const {
  const Win32Control* at = Parent(control);
  for (std::size_t steps = 0; at != nullptr && steps < controls_.size(); ++steps) {
    if (!at->ShowsInside()) return false;
    at = Parent(*at);
  }
  return true;
}

bool Win32Window::Focusable(const Win32Control& control) const {
  HWND window = control.Window();
  return control.TakesFocus() && !control.Definition().skip && window != nullptr &&
         IsWindowVisible(window) && IsWindowEnabled(window);
}

void Win32Window::StackHolders() {
  // The deepest holders first, each put at the bottom: the outermost ends lowest.
  std::vector<std::pair<std::size_t, HWND>> holders;
  for (const auto& control : controls_) {
    if (!control->HoldsControls() || control->Window() == nullptr) continue;
    std::size_t depth = 0;
    for (const Win32Control* at = Parent(*control); at != nullptr && depth < controls_.size();
         at = Parent(*at)) {
      ++depth;
    }
    holders.emplace_back(depth, control->Window());
  }
  std::stable_sort(holders.begin(), holders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& holder : holders) {
    SetWindowPos(holder.second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Win32Window::ShowSelectedTabs() {
  for (const auto& control : controls_) {
    HWND window = control->Window();
    if (window == nullptr) continue;
    // The style, not IsWindowVisible: the window itself may not be shown yet.
    const bool show = OnScreen(*control);
    const bool shown = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (show != shown) ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
  }
}

ScreenPlace Win32Window::Place() const {
  RECT rect{};
  if (!window_ || !GetWindowRect(window_.get(), &rect)) return {};
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Win32Window::Place(const ScreenPlace& place) {
  if (!window_) return;
  SetWindowPos(window_.get(), nullptr, place.x, place.y, std::max<int>(place.width, minimum_.cx),
               std::max<int>(place.height, minimum_.cy), SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Win32Window::Outline() const {
  RECT rect{};
  if (!window_ || !GetWindowRect(window_.get(), &rect)) return {};
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void Win32Window::FocusControl(std::int32_t control) {
  knownFocus_ = control;
  Win32Control* shown = Find(control);
  if (shown != nullptr && shown->TakesFocus() && shown->Window() != nullptr) {
    ::SetFocus(shown->Window());
  }
}

void Win32Window::SetControlText(std::int32_t control, const std::string& text) {
  if (control == 0) {
    SetWindowTextW(window_.get(), Widen(text).c_str());
  } else if (Win32Control* shown = Find(control)) {
    shown->SetText(text);
  }
}

void Win32Window::SetCutMark(std::int32_t control, bool cut) {
  if (Win32Control* shown = Find(control)) shown->SetCutMark(cut);
}

void Win32Window::SetTextLimit(std::int32_t control, std::int32_t bytes) {
  if (Win32Control* shown = Find(control)) shown->SetTextLimit(bytes);
}

void Win32Window::SetListRows(std::int32_t control, std::int32_t count, const RowText& text) {
  if (Win32Control* shown = Find(control)) shown->SetRows(count, text);
}

void Win32Window::SetSortMark(std::int32_t control, std::int32_t column, bool down) {
  if (Win32Control* c = Find(control)) c->SetSortMark(column, down);
}

std::vector<std::int32_t> Win32Window::ColumnWidths(std::int32_t control) {
  Win32Control* c = Find(control);
  return c == nullptr ? std::vector<std::int32_t>{} : c->ColumnWidths();
}

void Win32Window::SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths) {
  if (Win32Control* c = Find(control)) c->SetColumnWidths(widths);
}

bool Win32Window::ColumnWidthsChosen(std::int32_t control) {
  const Win32Control* c = Find(control);
  return c != nullptr && c->ColumnWidthsChosen();
}

void Win32Window::SetSelection(std::int32_t control, std::int32_t selection) {
  Win32Control* shown = Find(control);
  if (shown == nullptr) return;
  shown->SetSelection(selection);
  ShowSelectedTabs();
}

void Win32Window::RedrawControl(std::int32_t control) {
  const Win32Control* shown = Find(control);
  if (shown != nullptr && shown->Window() != nullptr) {
    InvalidateRect(shown->Window(), nullptr, TRUE);
  } else if (control == 0) {
    RedrawWindow(window_.get(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
}

bool Win32Window::Intercept(const MSG& message) {
  if (message.message == WM_SYSCHAR) return PressLetter(static_cast<wchar_t>(message.wParam));
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !Held(VK_CONTROL) &&
      !Held(VK_MENU)) {
    MoveFocus(!Held(VK_SHIFT));
    return true;
  }
  return false;
}

// Alt with a letter, handled before the dialog manager, which would report a press as a focus
// move first. False when no control on screen marks the letter.
bool Win32Window::PressLetter(wchar_t letter) {
  const auto lower = static_cast<wchar_t>(std::towlower(letter));
  for (const auto& control : controls_) {
    if (control->Letter() == 0 || control->Letter() != lower || !OnScreen(*control)) continue;
    HWND window = control->Window();
    if (window != nullptr && !IsWindowEnabled(window)) continue;
    control->LetterPressed();
    return true;
  }
  return false;
}

void Win32Window::MoveFocus(bool forward) {
  std::vector<Win32Control*> order;
  for (const auto& control : controls_) {
    if (Focusable(*control)) order.push_back(control.get());
  }
  if (order.empty()) return;
  const Win32Control* now = ControlOf(GetFocus());
  if (now == nullptr) now = Find(knownFocus_);
  auto at = std::find(order.begin(), order.end(), now);
  std::size_t next = 0;
  if (at == order.end()) {
    next = forward ? 0 : order.size() - 1;
  } else {
    const auto index = static_cast<std::size_t>(at - order.begin());
    next = forward ? (index + 1) % order.size() : (index + order.size() - 1) % order.size();
  }
  FocusByUser(*order[next]);
}

void Win32Window::FocusByUser(Win32Control& control) {
  ::SetFocus(control.Window());
  // As the dialog manager does: an entry reached by keys has its text selected.
  if ((SendMessageW(control.Window(), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(control.Window(), EM_SETSEL, 0, -1);
  }
}

void Win32Window::FocusAfter(std::int32_t number) {
  auto at = std::find_if(controls_.begin(), controls_.end(),
                         [number](const auto& c) { return c->Number() == number; });
  if (at == controls_.end()) return;
  auto next =
      std::find_if(std::next(at), controls_.end(), [this](const auto& c) { return Focusable(*c); });
  if (next != controls_.end()) FocusByUser(**next);
}

void Win32Window::FocusInside(std::int32_t number) {
  auto first = std::find_if(controls_.begin(), controls_.end(),
                            [&](const auto& c) { return Focusable(*c) && Inside(*c, number); });
  if (first != controls_.end()) {
    FocusByUser(**first);
  } else {
    FocusAfter(number);
  }
}

void Win32Window::Report(Input input) {
  // What was typed reaches the runtime before a key that the program may act on.
  if (input.kind == Input::Kind::Key) ReportTyping();
  inputs_.push_back(std::move(input));
}

void Win32Window::ReportTyping() {
  for (const auto& control : controls_) control->ReportTyping();
}

void Win32Window::Pressed(std::int32_t number) {
  // What was typed reaches the runtime before the press that may complete the form.
  ReportTyping();
  Win32Control* button = Find(number);
  if (button == nullptr) return;
  if (button->Definition().skip) {
    // A skip button (a toolbar's) leaves the focus where it was; a click had taken it.
    const Win32Control* before = Find(knownFocus_);
    if (before != nullptr && before->Window() != nullptr && GetFocus() != before->Window()) {
      ::SetFocus(before->Window());
    }
  } else {
    // The runtime takes a press as focusing its button too; the screen follows.
    knownFocus_ = number;
    if (button->Window() != nullptr && GetFocus() != button->Window()) {
      ::SetFocus(button->Window());
    }
  }
  Report({.kind = Input::Kind::Press, .control = number});
}

void Win32Window::Focused(std::int32_t number) {
  const Win32Control* focused = Find(number);
  if (focused == nullptr || focused->Definition().skip) return;
  // The focused button is the default one; with the focus elsewhere none is.
  for (const auto& control : controls_) {
    control->SetDefault(control.get() == focused && focused->IsPushButton());
  }
  if (number == knownFocus_) return;
  knownFocus_ = number;
  // Showing the window focuses its first control; the runtime chooses the focus of its own.
  if (open_) Report({.kind = Input::Kind::Focus, .control = number});
}

void Win32Window::TabSelected(std::int32_t sheet, std::int32_t tab) {
  ShowSelectedTabs();
  // The focus does not stay on a control that went with its tab: it goes to the sheet.
  HWND focus = GetFocus();
  Win32Control* holder = Find(sheet);
  if (ControlOf(focus) != nullptr && !IsWindowVisible(focus) && holder != nullptr &&
      holder->Window() != nullptr) {
    FocusByUser(*holder);
  }
  Report({.kind = Input::Kind::NewSelection, .control = sheet, .selection = tab});
}

HBRUSH Win32Window::BackgroundFor(HWND control, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  // What the control stands on: the body of the nearest sheet that holds it, else the window.
  HWND under = window_.get();
  HBRUSH brush = wallpaper_ ? wallpaper_->Brush() : GetSysColorBrush(COLOR_BTNFACE);
  const Win32Control* shown = ControlOf(control);
  Win32Control* at = shown == nullptr ? nullptr : Parent(*shown);
  for (std::size_t steps = 0; at != nullptr && steps < controls_.size(); ++steps) {
    if (HBRUSH body = at->Body()) {
      under = at->Window();
      brush = body;
      break;
    }
    at = Parent(*at);
  }
  if (under == window_.get() && !wallpaper_) return brush;
  // The brush's pattern lined up with what it paints.
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, under, reinterpret_cast<POINT*>(&place), 2);
  SetBrushOrgEx(dc, -place.left, -place.top, nullptr);
  return brush;
}

void Win32Window::KeyboardFocus(bool has) {
  const bool known = hasKeyboard_.has_value();
  if (known && *hasKeyboard_ == has) return;
  hasKeyboard_ = has;
  // The first news of the focus gained only sets the state; a loss is always reported.
  if (!known && has) return;
  // What was typed is taken before the runtime hears that the window lost the focus, so nothing
  // that redisplays the form when the user comes back shows the old text over it.
  if (!has) ReportTyping();
  Report({.kind = has ? Input::Kind::FocusGained : Input::Kind::FocusLost});
}

void Win32Window::Sized(WPARAM how) {
  if (how == SIZE_MINIMIZED) {
    if (!minimised_ && open_) {
      ReportTyping();
      Report({.kind = Input::Kind::Hidden});
    }
    minimised_ = true;
    return;
  }
  if (minimised_) {
    minimised_ = false;
    Report({.kind = Input::Kind::Shown});
  }
  PlaceControls();
  const Size outline = Outline();
  if (!open_ || outline == reported_) return;
  reported_ = outline;
  Report({.kind = Input::Kind::Resize, .size = outline});
}

void Win32Window::PlaceControls() {
  RECT client{};
  if (!window_ || !GetClientRect(window_.get(), &client)) return;
  for (const auto& control : controls_) {
    HWND window = control->Window();
    if (window == nullptr) continue;  // a tab is part of its sheet
    const ControlDefinition& definition = control->Definition();
    const PixelRect laidOut{font_.X(definition.left), font_.Y(definition.top),
                            font_.X(definition.width), font_.Y(definition.height)};
    const PixelRect place = AnchoredPlace(laidOut, designed_.cx, designed_.cy, client.right,
                                          client.bottom, definition.anchors);
    SetWindowPos(window, nullptr, place.x, place.y, place.w, place.h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The wallpaper is tiled from the corner: what the controls left shows it again.
  InvalidateRect(window_.get(), nullptr, TRUE);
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
      // Enter and Escape that no control took: the focused control's keys.
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        if (Find(knownFocus_) != nullptr) {
          Report({.kind = Input::Kind::Key,
                  .control = knownFocus_,
                  .key = LOWORD(w) == IDOK ? KeyEnter : KeyEscape});
        }
        return 0;
      }
      if (Win32Control* control = Find(LOWORD(w) - kFirstControlId)) control->Command(HIWORD(w));
      return 0;
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(l);
      Win32Control* control = ControlOf(header.hwndFrom);
      return control == nullptr ? 0 : control->Notify(header);
    }
    case DM_GETDEFID: {
      // The dialog manager's Enter presses the default button: the focused one.
      const Win32Control* focused = Find(knownFocus_);
      if (focused == nullptr || !focused->IsPushButton()) return 0;
      return MAKELRESULT(kFirstControlId + knownFocus_, DC_HASDEFID);
    }
    case DM_SETDEFID:
      return TRUE;  // the default button follows the focus
    case WM_CLOSE:
      // The runtime decides whether the window closes, after it has what was typed.
      ReportTyping();
      Report({.kind = Input::Kind::Close});
      return 0;
    case WM_SIZE:
      Sized(w);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      limits->ptMinTrackSize = {minimum_.cx, minimum_.cy};
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // The system holds a resize to the minimum (DefWindowProc asks WM_GETMINMAXINFO). A host
      // window system that resized its own window first (Wine's X windows, which carry no
      // minimum) is told the held size once its resize has been handled.
      const auto& place = *reinterpret_cast<const WINDOWPOS*>(l);
      if ((place.flags & SWP_NOSIZE) == 0 && !IsIconic(window) &&
          (place.cx < minimum_.cx || place.cy < minimum_.cy)) {
        PostMessageW(window, kHeldToMinimum, 0, 0);
      }
      break;
    }
    case kHeldToMinimum:
      SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return 0;
    case WM_ACTIVATE:
      KeyboardFocus(LOWORD(w) != WA_INACTIVE);
      break;
    case WM_SETFOCUS: {
      // The window itself takes no keys: its focused control gets them back.
      // The first in the Tab order until the runtime or the user chose one.
      Win32Control* focus = Find(knownFocus_);
      if (focus == nullptr || !Focusable(*focus)) {
        auto first = std::find_if(controls_.begin(), controls_.end(),
                                  [this](const auto& c) { return Focusable(*c); });
        focus = first == controls_.end() ? nullptr : first->get();
      }
      if (focus != nullptr) ::SetFocus(focus->Window());
      return 0;
    }
    case WM_ERASEBKGND: {
      if (!wallpaper_) break;
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(w), &client, wallpaper_->Brush());
      return 1;
    }
    case WM_CTLCOLORSTATIC:
      // A read-only entry or text asks as a static does: it has the system's read-only look, the
      // face colour behind text of the window text's.
      if (Win32Control* control = ControlOf(reinterpret_cast<HWND>(l));
          control != nullptr && control->Definition().readOnly) {
        return reinterpret_cast<LRESULT>(control->EditBackground(reinterpret_cast<HDC>(w)));
      }
      [[fallthrough]];
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(
          BackgroundFor(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w)));
    case WM_CTLCOLOREDIT: {
      Win32Control* control = ControlOf(reinterpret_cast<HWND>(l));
      HBRUSH brush =
          control == nullptr ? nullptr : control->EditBackground(reinterpret_cast<HDC>(w));
      if (brush == nullptr) break;
      return reinterpret_cast<LRESULT>(brush);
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
