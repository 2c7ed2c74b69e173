#pragma once
// The headless display: a full display backend without a screen, for tests.
//
// Tests script the user's input (presses, keys, focus moves, typing, selections, clicks on a
// list's column headings and drags of their edges, close requests, resizes, focus lost and
// gained, minimising, maximising) and the answers to message boxes, and read back
// everything the runtime asked of the display. Scripted input takes the same road through the
// runtime as real input. Input may be addressed to one window by its caption (In): as on a real
// screen, input reaches only the window that waits for it while the runtime lets it take input
// (SetInputWindow); other input for an open window is blocked (logged and dropped), and input for
// a window that is not open is lost. A script that
// runs out asks the waiting window to close; asked again, it gives up, which ends that window's
// event loop, so no test can hang. Scripted typing takes what an entry's text limit lets in, as a
// user's typing stops there; a read-only entry or text takes no typing and a read-only list no
// choice (logged and dropped). A list's columns are as wide as their headings until the
// runtime sets their widths or the script drags their edges; a window maximised (by the script
// or the runtime) takes the screen's area and keeps the place it goes back to.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/display/display_driver.h"

namespace rt::display {

class HeadlessDisplay final : public DisplayDriver {
 public:
  // The nominal font: average character width and height in pixels, for dialog units.
  static constexpr std::int32_t kCharWidth = 6;
  static constexpr std::int32_t kCharHeight = 13;

  // A list as the display shows it: as many rows as its height holds (a line of text is 8 dialog
  // units; a heading line takes one when the list has headings; a resize gives the list the
  // height its anchors make), from row `top`. The list paints
  // when its rows are set, when its selection is set or chosen (scrolling it into view first) and
  // when it is redrawn, asking the runtime for the texts of those rows only.
  struct ShownList {
    std::int32_t count = 0;
    std::int32_t top = 1;
    std::int32_t selection = 0;
    std::int32_t visible = 1;       // rows that fit
    std::vector<std::string> rows;  // the texts painted last, from `top`
    std::size_t asked = 0;          // rows asked for since the list's rows were set
  };
  struct ShownWindow {
    std::uintptr_t handle = 0;
    WindowDefinition definition;
    bool open = true;
    std::map<std::int32_t, ShownList> lists;  // by control; kept after the window closes
    // Each list's widths of its columns but the last, by control, once set or dragged.
    std::map<std::int32_t, std::vector<std::int32_t>> columnWidths;
    bool maximised = false;
    ScreenPlace normal;  // while maximised: the place it goes back to
  };

  // Script: input in the order it will arrive. In() addresses the input scripted after it to the
  // window with this caption; "" = whichever window waits for input (the default).
  HeadlessDisplay& In(std::string caption);
  HeadlessDisplay& Press(std::int32_t control);
  HeadlessDisplay& Key(std::int32_t code);
  HeadlessDisplay& Focus(std::int32_t control);
  HeadlessDisplay& Type(std::int32_t control, std::string text);
  HeadlessDisplay& NewSelection(std::int32_t control, std::int32_t selection = 1);
  HeadlessDisplay& PressHeading(std::int32_t control, std::int32_t column);
  HeadlessDisplay& Close();
  HeadlessDisplay& Resize(std::int32_t width, std::int32_t height);
  HeadlessDisplay& LoseFocus();
  HeadlessDisplay& GainFocus();
  HeadlessDisplay& Minimise();
  // The user maximises the window: it takes the screen's area, reported as a resize.
  HeadlessDisplay& Maximise();
  // The user drags the edges of list `control`'s headings to give its columns but the last these
  // widths (which the list keeps within its bounds); nothing of it is reported.
  HeadlessDisplay& DragColumns(std::int32_t control, std::vector<std::int32_t> widths);
  HeadlessDisplay& Restore();
  HeadlessDisplay& GiveUp();
  // Script: another program's work, done when the window the script is addressed to waits for
  // input at this point (as another program works while this one waits for its user).
  HeadlessDisplay& Meanwhile(std::function<void()> work);
  // Script: the answers of the next message boxes, in order. A box with no answer left is closed
  // without a button (answers 0).
  HeadlessDisplay& Answer(std::int32_t button);
  // The screen's part that windows may take; 1024 x 768 pixels until set.
  HeadlessDisplay& SetScreen(ScreenPlace area);
  // Script: the files the next file dialogs choose, in order; "" cancels one. A dialog with no
  // answer left is cancelled.
  HeadlessDisplay& ChooseFileAnswer(std::string path);

  // What the runtime asked, in order, one line each: "open <caption>", "close <caption>",
  // "focus <control>", "text <control> <text>", "limit <control> <bytes>", "cut <control> 1|0",
  // "rows <control> <count>", "select <control> <selection>",
  // "sorted <control> <column> up|down", "columns <control> <width>,<width>...",
  // "redraw <control>", "place <x> <y> <width> <height>", "maximise <caption>",
  // "outline <n rects>|full", "box <caption>", "choose open|save <caption>", "beep <frequency>
  // <duration>", "cursor wait|arrow", "wait <caption>", "blocked <caption>", "lost <caption>",
  // "read-only <control>", "meanwhile". A long run keeps only the last kKeptLines lines, so that it
  // stays small.
  static constexpr std::size_t kKeptLines = 4096;
  const std::deque<std::string>& Log() const { return log_; }
  const std::vector<ShownWindow>& Windows() const { return windows_; }
  // List `control` of the window with this caption that opened last; null when there is none.
  const ShownList* List(const std::string& caption, std::int32_t control) const;
  const std::vector<MessageBoxRequest>& MessageBoxes() const { return boxes_; }
  const std::vector<FileChoiceRequest>& FileChoices() const { return fileChoices_; }
  const std::vector<std::pair<std::int32_t, std::int32_t>>& Beeps() const { return beeps_; }
  const std::vector<Cursor>& Cursors() const { return cursors_; }
  const std::vector<std::int32_t>& FocusChanges() const { return focus_; }
  const std::vector<std::int32_t>& Redraws() const { return redraws_; }
  // The outlines applied to a window, in order, the last kKeptOutlines of them; nullopt = the full
  // rectangle was given back. OutlineCount counts every one.
  static constexpr std::size_t kKeptOutlines = 64;
  const std::deque<std::optional<Region>>& Outlines(std::uintptr_t window) const;
  std::size_t OutlineCount(std::uintptr_t window) const;
  std::size_t InputLeft() const { return script_.size(); }

  // DisplayDriver
  std::uintptr_t OpenWindow(const WindowDefinition& definition) override;
  void CloseWindow(std::uintptr_t window) override;
  Size OutlineSize(std::uintptr_t window) override;
  // A window opens at the screen's corner; a resize keeps its place.
  ScreenPlace WindowPlace(std::uintptr_t window) override;
  void PlaceWindow(std::uintptr_t window, const ScreenPlace& place) override;
  ScreenPlace ScreenArea(const ScreenPlace& place) override;
  bool IsMaximised(std::uintptr_t window) override;
  ScreenPlace NormalPlace(std::uintptr_t window) override;
  void Maximise(std::uintptr_t window) override;
  void SetFocus(std::uintptr_t window, std::int32_t control) override;
  void SetControlText(std::uintptr_t window, std::int32_t control,
                      const std::string& text) override;
  void SetTextLimit(std::uintptr_t window, std::int32_t control, std::int32_t bytes) override;
  void SetCutMark(std::uintptr_t window, std::int32_t control, bool cut) override;
  void SetListRows(std::uintptr_t window, std::int32_t control, std::int32_t count,
                   const RowText& text) override;
  void SetSelection(std::uintptr_t window, std::int32_t control, std::int32_t selection) override;
  void SetSortMark(std::uintptr_t window, std::int32_t control, std::int32_t column,
                   bool down) override;
  std::vector<std::int32_t> ColumnWidths(std::uintptr_t window, std::int32_t control) override;
  void SetColumnWidths(std::uintptr_t window, std::int32_t control,
                       const std::vector<std::int32_t>& widths) override;
  bool ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) override;
  void Redraw(std::uintptr_t window, std::int32_t control) override;
  void SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) override;
  void SetInputWindow(std::uintptr_t window) override;
  Input WaitInput(std::uintptr_t window) override;
  std::int32_t ShowMessageBox(const MessageBoxRequest& request) override;
  std::string ChooseFile(const FileChoiceRequest& request) override;
  void Beep(std::int32_t frequency, std::int32_t duration) override;
  void SetCursor(Cursor cursor) override;

 private:
  struct Scripted {
    std::string window;  // caption; empty = whichever window waits
    Input input;
    std::function<void()> meanwhile;  // set: not input, another program's work
    // The user's act on the window that takes the input, done as it reaches it; `silent` ones
    // are reported as nothing.
    std::function<void(ShownWindow&)> act;
    bool silent = false;
  };
  HeadlessDisplay& Script(Input input);
  // The next input scripted for the window with this caption, after dropping what is blocked (all
  // of it while the window takes no input) and doing another program's work; nullopt when the
  // script has run out.
  std::optional<Scripted> NextScripted(const std::string& caption, bool takesInput);
  // Maximises the shown window: it takes the screen's area, keeping where it goes back to.
  void MaximiseShown(ShownWindow& shown);
  // Typing into a read-only entry or text, or a choice in a read-only list: the user cannot.
  bool TakesNoInput(std::uintptr_t window, const Input& input);
  ShownWindow* Find(std::uintptr_t window);
  ShownWindow* FindOpen(const std::string& caption);
  // How many rows list `list` of the window holds at the window's present size.
  std::int32_t ListLines(const ShownWindow& shown, const ControlDefinition& list);
  // The window has a new size: its lists show as many rows as they now hold.
  void Resized(std::uintptr_t window, Size size);
  // Scrolls the list so that its selection shows, and paints it.
  void Paint(std::uintptr_t window, std::int32_t control);

  // The row texts of each open window's lists, by window and control.
  std::map<std::pair<std::uintptr_t, std::int32_t>, RowText> rowTexts_;

  std::deque<Scripted> script_;
  std::string addressee_;  // what In() chose for the input scripted next
  std::deque<std::int32_t> answers_;
  std::deque<std::string> files_;        // the files the next file dialogs choose
  std::set<std::uintptr_t> closeAsked_;  // windows asked to close because the script ran out
  std::set<std::uintptr_t> blocked_;     // open windows that take no input (SetInputWindow)
  std::uintptr_t nextHandle_ = 0x1000;
  std::map<std::uintptr_t, Size> sizes_;
  std::map<std::uintptr_t, ScreenPlace> places_;  // where PlaceWindow put each window
  ScreenPlace screen_{0, 0, 1024, 768};
  std::map<std::pair<std::uintptr_t, std::int32_t>, std::int32_t> limits_;  // window, control
  struct AppliedOutlines {
    std::deque<std::optional<Region>> kept;
    std::size_t count = 0;
  };
  void Note(std::string line);
  std::map<std::uintptr_t, AppliedOutlines> outlines_;
  std::vector<ShownWindow> windows_;
  std::deque<std::string> log_;
  std::vector<MessageBoxRequest> boxes_;
  std::vector<FileChoiceRequest> fileChoices_;
  std::vector<std::pair<std::int32_t, std::int32_t>> beeps_;
  std::vector<Cursor> cursors_;
  std::vector<std::int32_t> focus_;
  std::vector<std::int32_t> redraws_;
};

}  // namespace rt::display
