/*
 * Carries out the runtime's display calls on FLTK windows kept in a map by their X window id.
 * Calls that name a window look it up first; for an id not in the map they change no window, and
 * those that return something give an empty or false value or GiveUp. Input comes back through a
 * queue in each window, which WaitInput empties one item a call while FLTK's loop runs.
 * SystemEvent sees raw X events ahead of FLTK and passes on news of focus and place. The cursor
 * and the input window last set are remembered, for windows opened later and for the end of a file
 * dialog.
 */
#include "runtime/display/desktop/desktop_display.h"

#include <FL/Fl.H>

#include <algorithm>

#include "runtime/display/desktop/file_dialog.h"
#include "runtime/display/desktop/message_box_dialog.h"
#include "runtime/display/desktop/open_desktop_display.h"
#include "runtime/display/desktop/program_identity.h"

namespace rt::display {
namespace {

Fl_Cursor FltkCursor(Cursor cursor) {
  return cursor == Cursor::Wait ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT;
}

// Centres the window on the work area of the screen the pointer is on, inside it where it fits.
// With one screen the pointer is on that one: the server is not asked where it is.
void Place(Fl_Window& window) {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  // Screen 0 is named outright here; the overload without a screen number looks up the pointer.
  if (Fl::screen_count() == 1) {
    Fl::screen_work_area(X, Y, W, H, 0);
  } else {
    Fl::screen_work_area(X, Y, W, H);
  }
  // A window 800 wide on a work area of 1920 starts 560 in. One larger than the area would get a
  // negative offset, so it starts at the area's left or top edge instead.
  window.position(X + std::max(0, (W - window.w()) / 2), Y + std::max(0, (H - window.h()) / 2));
}

}  // namespace

DesktopDisplay::DesktopDisplay(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)) {
  // The handler gets this object as its data, so the display must stay at one address until the
  // destructor removes it.
  Fl::add_system_handler(SystemEvent, this);
  DesktopWindow::DropInputOfBlockedWindows();
}

DesktopDisplay::~DesktopDisplay() {
  // Removed before the windows go, so that no event is looked up in a map that is being emptied.
  Fl::remove_system_handler(SystemEvent);
  windows_.clear();
}

// The pointer is borrowed: it holds until CloseWindow erases the entry.
DesktopWindow* DesktopDisplay::Find(std::uintptr_t window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

void DesktopDisplay::SetProgramIdentity(const ProgramIdentity& identity) {
  UseProgramIdentity(identity);
}

std::uintptr_t DesktopDisplay::OpenWindow(const WindowDefinition& definition) {
  const DialogFont font = ChooseDialogFont(definition.font, definition.fontSize);
  auto window = std::make_unique<DesktopWindow>(definition, font);
  Place(*window);
  // The X id exists once the window is shown, so the maps are filled after this. Place news that
  // arrives during the wait finds no keeper and is dropped, which is why the first place is
  // recorded by hand below.
  connection_->ShowAndWait(*window);
  const XWindowId xid = XConnection::IdOf(*window);
  if (!connection_->HasWindowManager()) connection_->TakeFocus(*window);
  // The busy cursor may have been set before this window existed.
  window->cursor(FltkCursor(cursor_));
  windows_[xid] = std::move(window);
  // Needs the entry made on the line above: WindowPlace looks the window up by its id.
  normalPlaces_[xid].Placed(WindowPlace(xid));
  return xid;
}

void DesktopDisplay::CloseWindow(std::uintptr_t window) {
  // Erasing destroys the window; an id that is not in the map is ignored.
  windows_.erase(window);
  normalPlaces_.erase(window);
  connection_->Flush();
}

Size DesktopDisplay::OutlineSize(std::uintptr_t window) {
  const DesktopWindow* shown = Find(window);
  return shown == nullptr ? Size{} : Size{shown->w(), shown->h()};
}

ScreenPlace DesktopDisplay::WindowPlace(std::uintptr_t window) {
  const DesktopWindow* shown = Find(window);
  return shown == nullptr ? ScreenPlace{}
                          : ScreenPlace{shown->x(), shown->y(), shown->w(), shown->h()};
}

void DesktopDisplay::PlaceWindow(std::uintptr_t window, const ScreenPlace& place) {
  DesktopWindow* shown = Find(window);
  if (shown == nullptr) return;
  const Size least = shown->Least();
  // Asked for a width of 100 where the controls need 240, the window gets 240.
  shown->resize(place.x, place.y, std::max(place.width, least.width),
                std::max(place.height, least.height));
  // Read back from the window, so that the keeper learns the size after the minimum was applied,
  // not the one asked for.
  normalPlaces_[window].Placed(WindowPlace(window));
  connection_->Flush();
}

bool DesktopDisplay::IsMaximised(std::uintptr_t window) {
  return Find(window) != nullptr && connection_->IsMaximised(window);
}

ScreenPlace DesktopDisplay::NormalPlace(std::uintptr_t window) {
  const ScreenPlace now = WindowPlace(window);
  // A window that is not maximised is already at its normal place. For a maximised one the keeper
  // answers, given the present place.
  if (!IsMaximised(window)) return now;
  const auto normal = normalPlaces_.find(window);
  return normal == normalPlaces_.end() ? now : normal->second.Of(now);
}

void DesktopDisplay::Maximise(std::uintptr_t window) {
  if (Find(window) != nullptr) connection_->Maximise(window);
}

void DesktopDisplay::KeepPlace(const XConnection::ConfigureNews& news) {
  // Looked up with find, since operator[] would make a keeper for a window already closed or one
  // that is not the program's.
  const auto normal = normalPlaces_.find(news.window);
  if (normal == normalPlaces_.end()) return;
  normal->second.Configured(news.place, news.fromWindowManager);
}

ScreenPlace DesktopDisplay::ScreenArea(const ScreenPlace& place) {
  int x = 0, y = 0, w = 0, h = 0;
  // The centre of the place picks the screen: with x 1900 and width 200 it is 2000, on the second
  // of two screens 1920 wide side by side.
  Fl::screen_work_area(x, y, w, h, place.x + place.width / 2, place.y + place.height / 2);
  return {x, y, w, h};
}

void DesktopDisplay::SetFocus(std::uintptr_t window, std::int32_t control) {
  if (DesktopWindow* shown = Find(window)) shown->FocusControl(control);
}

void DesktopDisplay::SetControlText(std::uintptr_t window, std::int32_t control,
                                    const std::string& text) {
  if (DesktopWindow* shown = Find(window)) shown->SetControlText(control, text);
}

void DesktopDisplay::SetCutMark(std::uintptr_t window, std::int32_t control, bool cut) {
  if (DesktopWindow* shown = Find(window)) shown->SetCutMark(control, cut);
}

void DesktopDisplay::SetTextLimit(std::uintptr_t window, std::int32_t control, std::int32_t bytes) {
  if (DesktopWindow* shown = Find(window)) shown->SetTextLimit(control, bytes);
}

void DesktopDisplay::SetListRows(std::uintptr_t window, std::int32_t control, std::int32_t count,
                                 const RowText& text) {
  if (DesktopWindow* shown = Find(window)) shown->SetListRows(control, count, text);
}

void DesktopDisplay::SetSelection(std::uintptr_t window, std::int32_t control,
                                  std::int32_t selection) {
  if (DesktopWindow* shown = Find(window)) shown->SetSelection(control, selection);
}

std::vector<std::int32_t> DesktopDisplay::ColumnWidths(std::uintptr_t window,
                                                       std::int32_t control) {
  DesktopWindow* shown = Find(window);
  return shown == nullptr ? std::vector<std::int32_t>{} : shown->ColumnWidths(control);
}

void DesktopDisplay::SetColumnWidths(std::uintptr_t window, std::int32_t control,
                                     const std::vector<std::int32_t>& widths) {
  if (DesktopWindow* shown = Find(window)) shown->SetColumnWidths(control, widths);
}

bool DesktopDisplay::ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) {
  DesktopWindow* shown = Find(window);
  return shown != nullptr && shown->ColumnWidthsChosen(control);
}

void DesktopDisplay::SetSortMark(std::uintptr_t window, std::int32_t control, std::int32_t column,
                                 bool down) {
  if (DesktopWindow* shown = Find(window)) shown->SetSortMark(control, column, down);
}

void DesktopDisplay::Redraw(std::uintptr_t window, std::int32_t control) {
  if (DesktopWindow* shown = Find(window)) shown->RedrawControl(control);
}

void DesktopDisplay::SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) {
  DesktopWindow* shown = Find(window);
  if (shown == nullptr) return;
  // The Shape extension is looked for at the first outline, so that a start spares the round
  // trip. The driver owns the region from here; the server keeps its own copy of the shape.
  if (!shaper_) shaper_.emplace(connection_->Get());
  // The region is only lent here; it is destroyed when this function ends.
  shaper_->Apply(window, region.get());
  // redraw only marks the window as damaged; the flush does the drawing, ahead of the Sync below.
  shown->redraw();
  Fl::flush();
  // The window has its outline when the call returns: whoever reads the shape next (the window
  // manager, a screenshot, a test) sees this one.
  connection_->Sync();
}

void DesktopDisplay::SetInputWindow(std::uintptr_t window) {
  inputWindow_ = window;
  // Zero lets every window take input. Any other value leaves input to the one window with that
  // id, and to none if the id is not in the map.
  for (auto& [xid, shown] : windows_) shown->TakeInput(window == 0 || xid == window);
}

Input DesktopDisplay::WaitInput(std::uintptr_t window) {
  DesktopWindow* shown = Find(window);
  // Waiting on a window that is not there would never end, so the caller is told to give up.
  if (shown == nullptr) return {.kind = Input::Kind::GiveUp};
  // The queue is tested before the window's state, so input already queued is still delivered
  // after the window was hidden. A minimised window still counts as shown in FLTK, and the wait
  // goes on.
  while (shown->Inputs().empty()) {
    if (!shown->shown()) return {.kind = Input::Kind::GiveUp};
    Fl::wait();
  }
  // Moved out before the pop destroys the front item; later items stay for the next calls.
  Input input = std::move(shown->Inputs().front());
  shown->Inputs().pop_front();
  return input;
}

std::int32_t DesktopDisplay::ShowMessageBox(const MessageBoxRequest& request) {
  const DialogFont font = ChooseDialogFont({}, 0);
  MessageBoxDialog box(request, font);
  // An owner that is not in the map reaches Run as null.
  return box.Run(Find(request.owner), *connection_);
}

std::string DesktopDisplay::ChooseFile(const FileChoiceRequest& request) {
  // The chooser runs its own loop: the program's windows ignore the user until it is gone.
  for (auto& [xid, shown] : windows_) shown->TakeInput(false);
  std::string chosen = RunFileDialog(request);
  // Gives input back as it stood before the chooser: to all windows if the runtime had named none,
  // else to the named one.
  SetInputWindow(inputWindow_);
  return chosen;
}

void DesktopDisplay::Beep(std::int32_t frequency, std::int32_t duration) {
  connection_->Bell(frequency, duration);
}

void DesktopDisplay::SetCursor(Cursor cursor) {
  // Kept for OpenWindow, which gives it to each new window.
  cursor_ = cursor;
  for (auto& [xid, window] : windows_) window->cursor(FltkCursor(cursor));
  // The program is busy from here on and may not wait for input soon: show it now.
  connection_->Flush();
}

int DesktopDisplay::SystemEvent(void* event, void* data) {
  // Both kinds of news are tried on each event. Windows outside the map, such as a message box,
  // are passed over by KeepPlace and by the null from Find.
  if (const auto configured = XConnection::ConfigureNewsOf(event)) {
    static_cast<DesktopDisplay*>(data)->KeepPlace(*configured);
  }
  if (const auto news = XConnection::FocusNewsOf(event)) {
    if (DesktopWindow* window = static_cast<DesktopDisplay*>(data)->Find(news->window)) {
      window->KeyboardFocus(news->gained);
    }
  }
  return 0;  // FLTK handles every event as well
}

std::unique_ptr<DisplayDriver> OpenDesktopDisplay(std::string* whyNot) {
  // On failure the reason is left to Open, which gets whyNot, and the caller gets null instead of
  // a display.
  std::unique_ptr<XConnection> connection = XConnection::Open(whyNot);
  if (!connection) return nullptr;
  return std::make_unique<DesktopDisplay>(std::move(connection));
}

}  // namespace rt::display
