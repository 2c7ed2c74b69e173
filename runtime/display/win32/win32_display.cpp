/*
 * Keeps the open top-level windows in the order they were opened and carries the runtime's calls
 * to them, each window known by its handle as a number. The setters look the window up and pass
 * the call on; user input travels the other way, from the thread's message queue through the
 * window procedures into each window's own queue, from which WaitInput hands out one entry per
 * call. The window class must be registered before the first window is made, which
 * OpenPlatformDisplay sees to, and it goes only after the last window is destroyed.
 */
#include "runtime/display/win32/win32_display.h"

#include <algorithm>

#include "runtime/display/platform_display.h"
#include "runtime/display/win32/file_dialog.h"
#include "runtime/display/win32/message_box_buttons.h"
#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

HWND HandleOf(std::uintptr_t window) {
  return reinterpret_cast<HWND>(window);
}

// The system region with the runtime region's pixels; null when the system cannot make it.
UniqueRegion SystemRegion(const Region& region) {
  // Starts empty, since CombineRgn needs an existing region to write to. A region without
  // rectangles therefore comes out as an empty system region, not as null.
  UniqueRegion whole(CreateRectRgn(0, 0, 0, 0));
  if (!whole) return nullptr;
  for (const Rect& r : region.rects) {
    UniqueRegion part(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    if (!part || CombineRgn(whole.get(), whole.get(), part.get(), RGN_OR) == ERROR) {
      return nullptr;
    }
  }
  return whole;
}

// The system's lowest and highest beep frequencies.
constexpr std::int32_t kLowestTone = 37;
constexpr std::int32_t kHighestTone = 32767;

// Keys and clicks, which a window that takes no input drops.
bool IsUserInput(UINT message) {
  // The key range also holds the system keys and the characters made from keys. Mouse messages for
  // the title bar and borders lie outside both ranges and are still dispatched.
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

Win32Display::Win32Display() = default;

Win32Display::~Win32Display() {
  // The windows go first: the system refuses to unregister a class while a window of it exists.
  windows_.clear();
  Win32Window::UnregisterWindowClass();
}

// A number that matches no open window gives null, which the callers turn into an empty result, no
// action or no owner.
Win32Window* Win32Display::Find(std::uintptr_t window) {
  auto found = std::find_if(windows_.begin(), windows_.end(), [window](const auto& w) {
    return reinterpret_cast<std::uintptr_t>(w->Handle()) == window;
  });
  return found == windows_.end() ? nullptr : found->get();
}

Win32Window* Win32Display::FindRoot(HWND window) {
  if (window == nullptr) return nullptr;
  // Messages and screen points mostly name a child control, so this climbs to its top-level
  // window. GA_ROOT follows parents but not owners, so a window opened above another is not
  // mistaken for the one below it.
  return Find(reinterpret_cast<std::uintptr_t>(GetAncestor(window, GA_ROOT)));
}

std::uintptr_t Win32Display::OpenWindow(const WindowDefinition& definition) {
  // A window opened from another one's loop stays above it, as a dialog above its parent.
  HWND owner = windows_.empty() ? nullptr : windows_.back()->Handle();
  auto window = std::make_unique<Win32Window>(definition, &cursor_, owner);
  // A window the system could not make is destroyed on return and never joins the list, so it
  // cannot become the owner of the next one.
  if (!window->Alive()) return 0;
  const auto handle = reinterpret_cast<std::uintptr_t>(window->Handle());
  windows_.push_back(std::move(window));
  return handle;
}

void Win32Display::CloseWindow(std::uintptr_t window) {
  // Erasing destroys the window object. WaitInput holds a plain pointer to its window while it
  // dispatches messages, so a window has to stay in the list until the wait on it has returned.
  std::erase_if(windows_, [window](const auto& w) {
    return reinterpret_cast<std::uintptr_t>(w->Handle()) == window;
  });
}

Size Win32Display::OutlineSize(std::uintptr_t window) {
  const Win32Window* shown = Find(window);
  return shown == nullptr ? Size{} : shown->Outline();
}

ScreenPlace Win32Display::WindowPlace(std::uintptr_t window) {
  const Win32Window* shown = Find(window);
  return shown == nullptr ? ScreenPlace{} : shown->Place();
}

void Win32Display::PlaceWindow(std::uintptr_t window, const ScreenPlace& place) {
  if (Win32Window* shown = Find(window)) shown->Place(place);
}

bool Win32Display::IsMaximised(std::uintptr_t window) {
  const Win32Window* shown = Find(window);
  return shown != nullptr && IsZoomed(shown->Handle()) != FALSE;
}

ScreenPlace Win32Display::NormalPlace(std::uintptr_t window) {
  const Win32Window* shown = Find(window);
  if (shown == nullptr) return {};
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // Only a maximised window needs the place the system has stored; for others, and when the system
  // cannot tell, the current place is the answer.
  if (!IsZoomed(shown->Handle()) || !GetWindowPlacement(shown->Handle(), &placement)) {
    return shown->Place();
  }
  // The normal place is in work-area coordinates: from the work area's corner, not the screen's.
  RECT at = placement.rcNormalPosition;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST), &monitor)) {
    // With a 40-pixel taskbar along the top of the monitor, a stored top of 100 becomes 140 on the
    // screen. With the taskbar at the bottom both offsets are 0.
    OffsetRect(&at, monitor.rcWork.left - monitor.rcMonitor.left,
               monitor.rcWork.top - monitor.rcMonitor.top);
  }
  return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

void Win32Display::Maximise(std::uintptr_t window) {
  const Win32Window* shown = Find(window);
  if (shown == nullptr) return;
  // The normal place and the maximised state in one call: Wine applies a move still on its way
  // to the X server after a maximise asked apart, and would give the window its normal size back.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // Reading first fills in the normal place, so the write below sends it back unchanged and alters
  // only the show state.
  if (!GetWindowPlacement(shown->Handle(), &placement)) return;
  placement.showCmd = SW_SHOWMAXIMIZED;
  SetWindowPlacement(shown->Handle(), &placement);
}

std::vector<std::int32_t> Win32Display::ColumnWidths(std::uintptr_t window, std::int32_t control) {
  Win32Window* shown = Find(window);
  return shown == nullptr ? std::vector<std::int32_t>{} : shown->ColumnWidths(control);
}

void Win32Display::SetColumnWidths(std::uintptr_t window, std::int32_t control,
                                   const std::vector<std::int32_t>& widths) {
  if (Win32Window* shown = Find(window)) shown->SetColumnWidths(control, widths);
}

bool Win32Display::ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) {
  Win32Window* shown = Find(window);
  return shown != nullptr && shown->ColumnWidthsChosen(control);
}

ScreenPlace Win32Display::ScreenArea(const ScreenPlace& place) {
  const RECT wanted{place.x, place.y, place.x + place.width, place.y + place.height};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The nearest monitor is taken, so even a place wholly off the screen, such as one saved for a
  // monitor since unplugged, gets a usable area.
  if (!GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return DisplayDriver::ScreenArea(place);
  }
  const RECT& work = monitor.rcWork;
  return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

void Win32Display::SetFocus(std::uintptr_t window, std::int32_t control) {
  if (Win32Window* shown = Find(window)) shown->FocusControl(control);
}

void Win32Display::SetControlText(std::uintptr_t window, std::int32_t control,
                                  const std::string& text) {
  if (Win32Window* shown = Find(window)) shown->SetControlText(control, text);
}

void Win32Display::SetCutMark(std::uintptr_t window, std::int32_t control, bool cut) {
  if (Win32Window* shown = Find(window)) shown->SetCutMark(control, cut);
}

void Win32Display::SetTextLimit(std::uintptr_t window, std::int32_t control, std::int32_t bytes) {
  if (Win32Window* shown = Find(window)) shown->SetTextLimit(control, bytes);
}

void Win32Display::SetListRows(std::uintptr_t window, std::int32_t control, std::int32_t count,
                               const RowText& text) {
  if (Win32Window* shown = Find(window)) shown->SetListRows(control, count, text);
}

void Win32Display::SetSelection(std::uintptr_t window, std::int32_t control,
                                std::int32_t selection) {
  if (Win32Window* shown = Find(window)) shown->SetSelection(control, selection);
}

void Win32Display::SetSortMark(std::uintptr_t window, std::int32_t control, std::int32_t column,
                               bool down) {
  if (Win32Window* shown = Find(window)) shown->SetSortMark(control, column, down);
}

void Win32Display::Redraw(std::uintptr_t window, std::int32_t control) {
  if (Win32Window* shown = Find(window)) shown->RedrawControl(control);
}

void Win32Display::SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) {
  if (Find(window) == nullptr) return;
  if (!region) {
    SetWindowRgn(HandleOf(window), nullptr, TRUE);
    return;
  }
  UniqueRegion outline = SystemRegion(*region);
  // When the system cannot make the region the window keeps the outline it had, unlike a null
  // region, which gives it back its full rectangle.
  if (!outline) return;
  // SetWindowRgn takes the region over when it succeeds; after a failure it is still ours.
  if (SetWindowRgn(HandleOf(window), outline.get(), TRUE) != 0) outline.release();
}

void Win32Display::SetInputWindow(std::uintptr_t window) {
  for (const auto& shown : windows_) {
    // 0 lets every window take input. Any other number enables that window alone, and one that
    // matches no window disables them all.
    const bool takes = window == 0 || reinterpret_cast<std::uintptr_t>(shown->Handle()) == window;
    EnableWindow(shown->Handle(), takes ? TRUE : FALSE);
  }
}

Input Win32Display::WaitInput(std::uintptr_t window) {
  Win32Window* shown = Find(window);
  if (shown == nullptr) return {.kind = Input::Kind::GiveUp};
  // The queue is looked at before the system is asked, so input already waiting returns at once,
  // even from a window that has since died. GetMessageW takes messages for all the thread's
  // windows: the others go on painting during the wait, and what they report stays in their own
  // queues.
  while (shown->Inputs().empty()) {
    if (!shown->Alive()) return {.kind = Input::Kind::GiveUp};
    MSG message{};
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to whoever runs the outermost loop: leave it for them.
      PostQuitMessage(static_cast<int>(message.wParam));
      return {.kind = Input::Kind::GiveUp};
    }
    // GetMessageW answers -1 on an error, which a plain test for non-zero would take for a
    // message.
    if (got == -1) return {.kind = Input::Kind::GiveUp};
    Win32Window* root = FindRoot(message.hwnd);
    // A disabled window's own controls stay enabled: keys still reach the one that holds the
    // focus, when the window is brought to the front regardless.
    if (root != nullptr && !IsWindowEnabled(root->Handle()) && IsUserInput(message.message)) {
      continue;
    }
    if (root != nullptr && root->Intercept(message)) continue;
    // Intercept comes first because the dialog manager consumes keys such as Tab, Enter and
    // Escape. IsDialogMessageW translates and dispatches what it handles, so going on to the calls
    // below would deliver the message twice.
    if (root != nullptr && IsDialogMessageW(root->Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Input input = std::move(shown->Inputs().front());
  shown->Inputs().pop_front();
  return input;
}

std::int32_t Win32Display::ShowMessageBox(const MessageBoxRequest& request) {
  const SystemBoxButtons buttons = ChooseBoxButtons(request.buttons, request.defaultButton);
  UINT style = buttons.style;
  if (request.icon == Image::Question) style |= MB_ICONQUESTION;
  if (request.icon == Image::Exclamation) style |= MB_ICONEXCLAMATION;
  const Win32Window* over = Find(request.owner);
  HWND owner = over == nullptr ? nullptr : over->Handle();
  // Without an owner there is no window for the box to block, so the task-modal style disables the
  // thread's top-level windows instead.
  if (owner == nullptr) style |= MB_TASKMODAL;
  const int answer =
      MessageBoxW(owner, Widen(request.text).c_str(), Widen(request.caption).c_str(), style);
  // MessageBoxW returns 0 when it cannot show the box, and that comes out as 0 here too, like a
  // box closed without a button.
  return BoxAnswer(answer, request.buttons);
}

std::string Win32Display::ChooseFile(const FileChoiceRequest& request) {
  const Win32Window* over = Find(request.owner);
  return RunSystemFileDialog(request, over == nullptr ? nullptr : over->Handle());
}

void Win32Display::Beep(std::int32_t frequency, std::int32_t duration) {
  // A tone needs both values above 0; otherwise the system's default sound plays. Frequencies are
  // clamped, so 20 sounds as 37 and 40000 as 32767. The tone call returns only when the tone has
  // ended, and no messages are handled meanwhile.
  if (frequency > 0 && duration > 0) {
    ::Beep(static_cast<DWORD>(std::clamp(frequency, kLowestTone, kHighestTone)),
           static_cast<DWORD>(duration));
  } else {
    MessageBeep(MB_OK);
  }
}

void Win32Display::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  // The program is busy from here on and may not wait for input soon: show it now, where the
  // pointer is over one of the windows.
  POINT pointer{};
  GetCursorPos(&pointer);
  if (FindRoot(WindowFromPoint(pointer)) != nullptr) {
    ::SetCursor(LoadCursorW(nullptr, cursor == Cursor::Wait ? IDC_WAIT : IDC_ARROW));
  }
}

std::unique_ptr<DisplayDriver> OpenPlatformDisplay(std::string* whyNot) {
  // Registration precedes the display because its destructor unregisters the class; a display that
  // was never made leaves nothing to undo.
  if (!Win32Window::RegisterWindowClass()) {
    if (whyNot != nullptr) {
      *whyNot = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    }
    return nullptr;
  }
  return std::make_unique<Win32Display>();
}

}  // namespace rt::display
