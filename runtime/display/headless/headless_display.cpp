/*
 * Acts as a display without a screen: it plays a prepared script of user input to the runtime and
 * keeps a record of what the runtime asks of it. The scripting calls queue entries, each tied to
 * the caption set by the latest In, and WaitInput takes them from the front, applies their effect
 * to the window's stored state and hands them over. Sizes, places, lists and outlines are held by
 * window handle, and a change of a list's size, rows or selection repaints it by asking for the
 * rows in view. Message boxes and file dialogs take their answers from queues of their own.
 */
#include "runtime/display/headless/headless_display.h"

#include <algorithm>
#include <utility>

#include "runtime/display/anchored_place.h"
#include "runtime/display/column_widths.h"

namespace rt::display {

HeadlessDisplay& HeadlessDisplay::Script(Input input) {
  // The addressee is copied as the entry is queued, so a later In affects only the entries after
  // it. An empty caption lets the entry reach whichever window is waiting.
  script_.push_back({addressee_, std::move(input)});
  return *this;
}

HeadlessDisplay& HeadlessDisplay::In(std::string caption) {
  addressee_ = std::move(caption);
  return *this;
}

HeadlessDisplay& HeadlessDisplay::Press(std::int32_t control) {
  return Script({.kind = Input::Kind::Press, .control = control});
}
HeadlessDisplay& HeadlessDisplay::Key(std::int32_t code) {
  return Script({.kind = Input::Kind::Key, .key = code});
}
HeadlessDisplay& HeadlessDisplay::Focus(std::int32_t control) {
  return Script({.kind = Input::Kind::Focus, .control = control});
}
HeadlessDisplay& HeadlessDisplay::Type(std::int32_t control, std::string text) {
  return Script({.kind = Input::Kind::Type, .control = control, .text = std::move(text)});
}
HeadlessDisplay& HeadlessDisplay::PressHeading(std::int32_t control, std::int32_t column) {
  return Script({.kind = Input::Kind::Heading, .control = control, .selection = column});
}
HeadlessDisplay& HeadlessDisplay::NewSelection(std::int32_t control, std::int32_t selection) {
  return Script({.kind = Input::Kind::NewSelection, .control = control, .selection = selection});
}
HeadlessDisplay& HeadlessDisplay::Close() {
  return Script({.kind = Input::Kind::Close});
}
HeadlessDisplay& HeadlessDisplay::Resize(std::int32_t width, std::int32_t height) {
  return Script({.kind = Input::Kind::Resize, .size = {width, height}});
}
HeadlessDisplay& HeadlessDisplay::LoseFocus() {
  return Script({.kind = Input::Kind::FocusLost});
}
HeadlessDisplay& HeadlessDisplay::GainFocus() {
  return Script({.kind = Input::Kind::FocusGained});
}
HeadlessDisplay& HeadlessDisplay::Minimise() {
  return Script({.kind = Input::Kind::Hidden});
}
HeadlessDisplay& HeadlessDisplay::Restore() {
  return Script({.kind = Input::Kind::Shown});
}
HeadlessDisplay& HeadlessDisplay::Maximise() {
  // The size is left out because it is known only when the entry is played: WaitInput runs the act
  // first and then fills in the size the window took.
  Scripted maximise{addressee_, {.kind = Input::Kind::Resize}};
  maximise.act = [this](ShownWindow& shown) { MaximiseShown(shown); };
  script_.push_back(std::move(maximise));
  return *this;
}
HeadlessDisplay& HeadlessDisplay::DragColumns(std::int32_t control,
                                              std::vector<std::int32_t> widths) {
  Scripted drag{addressee_, {.control = control}};  // silent: its input is never reported
  drag.act = [this, control, widths = std::move(widths)](ShownWindow& shown) {
    // ColumnWidths leaves out the last column, so one is added to get the number of columns: two
    // widths mean three columns. Widths that are not accepted leave the list as it was.
    if (const auto kept =
            WishedColumnWidths(widths, ColumnWidths(shown.handle, control).size() + 1)) {
      shown.columnWidths[control] = {kept->begin(), kept->end()};
    }
  };
  drag.silent = true;
  script_.push_back(std::move(drag));
  return *this;
}
HeadlessDisplay& HeadlessDisplay::GiveUp() {
  return Script({.kind = Input::Kind::GiveUp});
}

HeadlessDisplay& HeadlessDisplay::Meanwhile(std::function<void()> work) {
  // The work takes the place of an input, so this entry carries an empty one that WaitInput never
  // sees. It runs even while its window is blocked, but one addressed to another window is still
  // dropped.
  script_.push_back({addressee_, {}, std::move(work)});
  return *this;
}

HeadlessDisplay& HeadlessDisplay::Answer(std::int32_t button) {
  answers_.push_back(button);
  return *this;
}

HeadlessDisplay& HeadlessDisplay::ChooseFileAnswer(std::string path) {
  files_.push_back(std::move(path));
  return *this;
}

void HeadlessDisplay::Note(std::string line) {
  // The oldest line goes before the new one is added, so the log never grows past its limit and a
  // long run loses its earliest lines.
  if (log_.size() == kKeptLines) log_.pop_front();
  log_.push_back(std::move(line));
}

const std::deque<std::optional<Region>>& HeadlessDisplay::Outlines(std::uintptr_t window) const {
  // The method returns a reference, so a window that never had an outline set needs an empty deque
  // that outlives the call.
  static const std::deque<std::optional<Region>> none;
  auto found = outlines_.find(window);
  return found == outlines_.end() ? none : found->second.kept;
}

std::size_t HeadlessDisplay::OutlineCount(std::uintptr_t window) const {
  // Counts the outlines ever set, including those already dropped from the kept ones, so it can
  // exceed the size of what Outlines returns.
  auto found = outlines_.find(window);
  return found == outlines_.end() ? 0 : found->second.count;
}

HeadlessDisplay::ShownWindow* HeadlessDisplay::Find(std::uintptr_t window) {
  // Closed windows are found too, since closing only clears their open flag; FindOpen is the one
  // that passes over them.
  for (auto& shown : windows_) {
    if (shown.handle == window) return &shown;
  }
  return nullptr;
}

HeadlessDisplay::ShownWindow* HeadlessDisplay::FindOpen(const std::string& caption) {
  for (auto& shown : windows_) {
    if (shown.open && shown.definition.caption == caption) return &shown;
  }
  return nullptr;
}

std::uintptr_t HeadlessDisplay::OpenWindow(const WindowDefinition& definition) {
  const std::uintptr_t handle = nextHandle_++;
  windows_.push_back({handle, definition, true});
  // A definition measures in quarters of a character's width and eighths of its height, so a width
  // of 200 becomes 50 character widths. Multiplying before dividing keeps the fraction until the
  // end.
  sizes_[handle] = {definition.width * kCharWidth / 4, definition.height * kCharHeight / 8};
  Note("open " + definition.caption);
  return handle;
}

void HeadlessDisplay::CloseWindow(std::uintptr_t window) {
  // The row callbacks may not be called once the window has closed, so they are dropped here. The
  // window's record and its last painted rows stay, and List can still read them.
  std::erase_if(rowTexts_, [window](const auto& entry) { return entry.first.first == window; });
  if (auto* shown = Find(window)) {
    shown->open = false;
    Note("close " + shown->definition.caption);
  }
}

Size HeadlessDisplay::OutlineSize(std::uintptr_t window) {
  return sizes_[window];
}

ScreenPlace HeadlessDisplay::WindowPlace(std::uintptr_t window) {
  // Only the position is taken from the stored place. A scripted Resize updates the size alone, so
  // the size held in the place may be out of date.
  const ScreenPlace& place = places_[window];
  const Size size = sizes_[window];
  return {place.x, place.y, size.width, size.height};
}

void HeadlessDisplay::PlaceWindow(std::uintptr_t window, const ScreenPlace& place) {
  Note("place " + std::to_string(place.x) + " " + std::to_string(place.y) + " " +
       std::to_string(place.width) + " " + std::to_string(place.height));
  // Giving a window a place of its own ends its maximised state, so NormalPlace answers with the
  // new place from here on.
  if (ShownWindow* shown = Find(window)) shown->maximised = false;
  places_[window] = place;
  Resized(window, {place.width, place.height});
}

bool HeadlessDisplay::IsMaximised(std::uintptr_t window) {
  const ShownWindow* shown = Find(window);
  return shown != nullptr && shown->maximised;
}

ScreenPlace HeadlessDisplay::NormalPlace(std::uintptr_t window) {
  const ShownWindow* shown = Find(window);
  return shown != nullptr && shown->maximised ? shown->normal : WindowPlace(window);
}

void HeadlessDisplay::Maximise(std::uintptr_t window) {
  ShownWindow* shown = Find(window);
  if (shown == nullptr) return;
  Note("maximise " + shown->definition.caption);
  MaximiseShown(*shown);
}

void HeadlessDisplay::MaximiseShown(ShownWindow& shown) {
  // The normal place is saved only on the way into the maximised state. Saving it again on a
  // second call would replace it with the screen's area, and the window's own place would be lost.
  if (!shown.maximised) shown.normal = WindowPlace(shown.handle);
  shown.maximised = true;
  places_[shown.handle] = screen_;
  Resized(shown.handle, {screen_.width, screen_.height});
}

ScreenPlace HeadlessDisplay::ScreenArea(const ScreenPlace& /*place*/) {
  return screen_;
}

HeadlessDisplay& HeadlessDisplay::SetScreen(ScreenPlace area) {
  screen_ = area;
  return *this;
}

void HeadlessDisplay::SetFocus(std::uintptr_t, std::int32_t control) {
  focus_.push_back(control);
  Note("focus " + std::to_string(control));
}

void HeadlessDisplay::SetControlText(std::uintptr_t, std::int32_t control,
                                     const std::string& text) {
  Note("text " + std::to_string(control) + " " + text);
}

void HeadlessDisplay::SetTextLimit(std::uintptr_t window, std::int32_t control,
                                   std::int32_t bytes) {
  limits_[{window, control}] = bytes;
  Note("limit " + std::to_string(control) + " " + std::to_string(bytes));
}

void HeadlessDisplay::SetCutMark(std::uintptr_t, std::int32_t control, bool cut) {
  Note("cut " + std::to_string(control) + (cut ? " 1" : " 0"));
}

void HeadlessDisplay::SetListRows(std::uintptr_t window, std::int32_t control, std::int32_t count,
                                  const RowText& text) {
  Note("rows " + std::to_string(control) + " " + std::to_string(count));
  ShownWindow* shown = Find(window);
  if (shown == nullptr) return;
  const auto definition =
      std::find_if(shown->definition.controls.begin(), shown->definition.controls.end(),
                   [control](const auto& c) { return c.number == control; });
  if (definition == shown->definition.controls.end()) return;
  // The whole record is replaced, so the selection and scroll position of the earlier rows do not
  // carry over. The callback has to be stored before Paint, which does nothing without one.
  shown->lists[control] = {.count = count, .visible = ListLines(*shown, *definition)};
  rowTexts_[{window, control}] = text;
  Paint(window, control);
}

void HeadlessDisplay::SetSortMark(std::uintptr_t, std::int32_t control, std::int32_t column,
                                  bool down) {
  Note("sorted " + std::to_string(control) + " " + std::to_string(column) +
       (down ? " down" : " up"));
}

std::vector<std::int32_t> HeadlessDisplay::ColumnWidths(std::uintptr_t window,
                                                        std::int32_t control) {
  const ShownWindow* shown = Find(window);
  if (shown == nullptr) return {};
  if (const auto set = shown->columnWidths.find(control); set != shown->columnWidths.end()) {
    return set->second;
  }
  // As wide as its headings (with a character's room either side), the last taking the rest.
  std::vector<std::int32_t> widths;
  for (const ControlDefinition& list : shown->definition.controls) {
    if (list.number != control || list.type != CtlList) continue;
    std::size_t from = 0;
    // Each tab ends a column, and the text after the last tab gets no width. For "Name\tId\tAge"
    // the tabs are at 4 and 7, giving 4 - 0 + 2 = 6 and 7 - 5 + 2 = 4 character widths.
    for (std::size_t tab = list.text.find('\t'); tab != std::string::npos;
         tab = list.text.find('\t', from)) {
      widths.push_back(static_cast<std::int32_t>(tab - from + 2) * kCharWidth);
      from = tab + 1;
    }
  }
  return widths;
}

void HeadlessDisplay::SetColumnWidths(std::uintptr_t window, std::int32_t control,
                                      const std::vector<std::int32_t>& widths) {
  // The widths are logged as they were asked for, before the check below, so a line here does not
  // show that the list took them.
  std::string line = "columns " + std::to_string(control) + " ";
  for (std::size_t i = 0; i < widths.size(); ++i) {
    line += (i == 0 ? "" : ",") + std::to_string(widths[i]);
  }
  Note(std::move(line));
  ShownWindow* shown = Find(window);
  if (shown == nullptr) return;
  if (const auto kept = WishedColumnWidths(widths, ColumnWidths(window, control).size() + 1)) {
    shown->columnWidths[control] = {kept->begin(), kept->end()};
  }
}

bool HeadlessDisplay::ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) {
  const ShownWindow* shown = Find(window);
  return shown != nullptr && shown->columnWidths.contains(control);
}

void HeadlessDisplay::SetSelection(std::uintptr_t window, std::int32_t control,
                                   std::int32_t selection) {
  Note("select " + std::to_string(control) + " " + std::to_string(selection));
  ShownWindow* shown = Find(window);
  // Sheets are selected through this call too. Without the check, indexing by the control's number
  // would create a list record for a control that has no rows.
  if (shown == nullptr || !shown->lists.contains(control)) return;
  shown->lists[control].selection = selection;
  Paint(window, control);
}

void HeadlessDisplay::Redraw(std::uintptr_t window, std::int32_t control) {
  redraws_.push_back(control);
  Note("redraw " + std::to_string(control));
  ShownWindow* shown = Find(window);
  if (shown == nullptr) return;
  // Paint indexes the same map, but only under numbers already in it, so nothing is inserted while
  // this loop runs.
  for (const auto& [number, list] : shown->lists) {
    if (control == 0 || control == number) Paint(window, number);
  }
}

std::int32_t HeadlessDisplay::ListLines(const ShownWindow& shown, const ControlDefinition& list) {
  // The list's height as its anchors make it in the window's present size, in dialog units.
  const WindowDefinition& window = shown.definition;
  const Size now = sizes_[shown.handle];
  const PixelRect place =
      AnchoredPlace({0, list.top * kCharHeight / 8, 0, list.height * kCharHeight / 8},
                    window.width * kCharWidth / 4, window.height * kCharHeight / 8, now.width,
                    now.height, list.anchors);
  // Converts pixels back to eighths of a character and then to whole lines, less one for a heading
  // row. A list 80 units high that keeps its height shows 10 lines, or 9 with headings. Even the
  // smallest list keeps one line.
  const std::int32_t lines = place.h * 8 / kCharHeight / 8 - (list.text.empty() ? 0 : 1);
  return std::max(lines, 1);
}

void HeadlessDisplay::Paint(std::uintptr_t window, std::int32_t control) {
  const auto text = rowTexts_.find({window, control});
  ShownWindow* shown = Find(window);
  if (text == rowTexts_.end() || shown == nullptr) return;
  ShownList& list = shown->lists[control];
  // Scrolls just far enough to bring the selection into view. With 5 lines from row 1 and row 12
  // selected, the top becomes 12 - 5 + 1 = 8, showing rows 8 to 12. A selection of 0 or past the
  // end moves nothing.
  if (list.selection >= 1 && list.selection <= list.count) {
    if (list.selection < list.top) list.top = list.selection;
    if (list.selection >= list.top + list.visible) list.top = list.selection - list.visible + 1;
  }
  // Keeps the last page full and the top at row 1 or later: 3 rows in 5 lines give 3 - 5 + 1 = -1,
  // raised to 1. An empty list then paints no rows.
  list.top = std::max(1, std::min(list.top, list.count - list.visible + 1));
  list.rows.clear();
  for (std::int32_t row = list.top; row <= list.count && row < list.top + list.visible; ++row) {
    list.rows.push_back(text->second(row));
    // Counts each row text requested over the list's life, which shows whether painting stays
    // limited to the rows in view.
    ++list.asked;
  }
}

void HeadlessDisplay::Resized(std::uintptr_t window, Size size) {
  // The new size has to be stored first, because ListLines reads it to work out how many lines now
  // fit.
  sizes_[window] = size;
  ShownWindow* shown = Find(window);
  if (shown == nullptr) return;
  for (auto& [number, list] : shown->lists) {
    for (const ControlDefinition& control : shown->definition.controls) {
      if (control.number == number) list.visible = ListLines(*shown, control);
    }
    Paint(window, number);
  }
}

const HeadlessDisplay::ShownList* HeadlessDisplay::List(const std::string& caption,
                                                        std::int32_t control) const {
  // Goes from the newest window back, so a reopened window hides earlier ones with the same
  // caption. If the newest has no such list the answer is null, without trying the older ones.
  for (auto shown = windows_.rbegin(); shown != windows_.rend(); ++shown) {
    if (shown->definition.caption != caption) continue;
    const auto list = shown->lists.find(control);
    return list == shown->lists.end() ? nullptr : &list->second;
  }
  return nullptr;
}

void HeadlessDisplay::SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) {
  AppliedOutlines& applied = outlines_[window];
  // Only the latest outlines are kept, while the count goes on rising. An empty optional among
  // them stands for the full rectangle.
  if (applied.kept.size() == kKeptOutlines) applied.kept.pop_front();
  ++applied.count;
  if (region) {
    Note("outline " + std::to_string(region->rects.size()));
    applied.kept.push_back(std::move(*region));
  } else {
    Note("outline full");
    applied.kept.push_back(std::nullopt);
  }
}

void HeadlessDisplay::SetInputWindow(std::uintptr_t window) {
  // The set is built afresh from the windows open now, so a window opened later is not in it and
  // takes input until the next call.
  blocked_.clear();
  if (window == 0) return;
  for (const auto& shown : windows_) {
    if (shown.open && shown.handle != window) blocked_.insert(shown.handle);
  }
}

std::optional<HeadlessDisplay::Scripted> HeadlessDisplay::NextScripted(const std::string& caption,
                                                                       bool takesInput) {
  // Input for another window cannot reach it through this one's wait, nor input for this one
  // while the runtime lets another window take input; another program's work goes on regardless.
  auto reaches = [&](const Scripted& scripted) {
    const bool forThis = scripted.window.empty() || scripted.window == caption;
    return forThis && (takesInput || scripted.meanwhile);
  };
  for (;;) {
    // Entries that cannot reach the waiting window are dropped, not held for later. The log says
    // "blocked" when the addressee is open and "lost" when no open window has that caption.
    while (!script_.empty() && !reaches(script_.front())) {
      const std::string addressee =
          script_.front().window.empty() ? caption : script_.front().window;
      Note((FindOpen(addressee) != nullptr ? "blocked " : "lost ") + addressee);
      script_.pop_front();
    }
    if (script_.empty()) return std::nullopt;
    if (!script_.front().meanwhile) break;
    // The work is taken out and its entry removed before it runs, so if the work itself leads to
    // another wait, that wait starts at the following entry.
    const std::function<void()> work = std::move(script_.front().meanwhile);
    script_.pop_front();
    Note("meanwhile");
    work();
  }
  Scripted next = std::move(script_.front());
  script_.pop_front();
  return next;
}

bool HeadlessDisplay::TakesNoInput(std::uintptr_t window, const Input& input) {
  // Only typing and selecting are refused by a read-only control; other input, such as moving the
  // focus to it, still goes through.
  if (input.kind != Input::Kind::Type && input.kind != Input::Kind::NewSelection) return false;
  const ShownWindow* shown = Find(window);
  if (shown == nullptr) return false;
  const auto& controls = shown->definition.controls;
  return std::any_of(controls.begin(), controls.end(), [&](const ControlDefinition& control) {
    return control.number == input.control && control.readOnly;
  });
}

Input HeadlessDisplay::WaitInput(std::uintptr_t window) {
  const ShownWindow* waiting = Find(window);
  // The caption is copied because work run by NextScripted may open or close windows while it is
  // still in use. The window is looked up again afterwards for the same reason.
  const std::string caption = waiting == nullptr ? std::string() : waiting->definition.caption;
  Note("wait " + caption);
  Input input;
  for (;;) {
    std::optional<Scripted> next = NextScripted(caption, !blocked_.contains(window));
    if (!next) {
      // When the script runs out the window is first asked to close. If it waits again with still
      // nothing scripted, GiveUp ends the event loop, so a window that refuses to close cannot
      // keep the program running forever.
      if (!closeAsked_.insert(window).second) return {.kind = Input::Kind::GiveUp};
      return {.kind = Input::Kind::Close};
    }
    closeAsked_.erase(window);  // the script had not run out after all
    if (ShownWindow* shown = Find(window); next->act && shown != nullptr) {
      next->act(*shown);
      // A maximised window reports the size it took.
      if (next->input.kind == Input::Kind::Resize) next->input.size = sizes_[window];
    }
    // A silent entry has done its work through its act, so the wait goes on to the next entry
    // without the runtime hearing of it.
    if (next->silent) continue;
    if (!TakesNoInput(window, next->input)) {
      input = std::move(next->input);
      break;
    }
    Note("read-only " + std::to_string(next->input.control));
  }
  // The new size is applied before the input is returned, so the runtime already gets it from
  // OutlineSize while handling the Resize.
  if (input.kind == Input::Kind::Resize) Resized(window, input.size);
  if (input.kind == Input::Kind::Type) {
    // Scripted text is cut as a real entry would cut it, so the runtime never receives more bytes
    // than the limit it set. A limit of 0 leaves the text whole.
    auto limit = limits_.find({window, input.control});
    if (limit != limits_.end() && limit->second > 0) {
      input.text = std::string(FitTyped(input.text, limit->second));
    }
  }
  // The user's choice of a row shows it, as a list scrolls to the row clicked or moved to.
  ShownWindow* shown = Find(window);
  if (input.kind == Input::Kind::NewSelection && shown != nullptr &&
      shown->lists.contains(input.control)) {
    shown->lists[input.control].selection = input.selection;
    Paint(window, input.control);
  }
  return input;
}

std::int32_t HeadlessDisplay::ShowMessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  Note("box " + request.caption);
  // Answers are used in the order they were queued. With none left the box counts as closed
  // without a button, so the program goes on instead of waiting.
  if (answers_.empty()) return 0;
  const std::int32_t answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::string HeadlessDisplay::ChooseFile(const FileChoiceRequest& request) {
  fileChoices_.push_back(request);
  const bool open = request.purpose == FileChoiceRequest::Purpose::Open;
  Note(std::string(open ? "choose open " : "choose save ") + request.caption);
  // Running out of queued paths is the same as the user cancelling the dialog, for opening and
  // saving alike.
  if (files_.empty()) return {};
  std::string path = std::move(files_.front());
  files_.pop_front();
  return path;
}

void HeadlessDisplay::Beep(std::int32_t frequency, std::int32_t duration) {
  beeps_.emplace_back(frequency, duration);
  Note("beep " + std::to_string(frequency) + " " + std::to_string(duration));
}

void HeadlessDisplay::SetCursor(Cursor cursor) {
  cursors_.push_back(cursor);
  Note(cursor == Cursor::Wait ? "cursor wait" : "cursor arrow");
}

}  // namespace rt::display
