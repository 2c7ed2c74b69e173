#pragma once
// One control of a Win32 window: the small interface every control kind implements, and what the
// window that holds the controls hears from them.
//
// Every control is a child of the top-level window, placed in window-relative dialog units even
// when its definition names a parent, so that nesting never shifts a control. Each control's
// window is subclassed here for what every kind reports alike: the focus it takes, the function
// keys F1-F12 and the right mouse button pressed in it. The kinds add what is theirs (a button's
// press, an entry's typing, a list's or a sheet's selection).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/display_driver.h"
#include "runtime/display/win32/dialog_font.h"
#include "runtime/display/win32/win32_handles.h"
#include "runtime/display/win32/win32_system.h"
#include "runtime/display/window_definition.h"

namespace rt::display {

// Control ids are the control numbers moved past the dialog manager's IDOK and IDCANCEL, which
// Enter and Escape send when no button claims them.
constexpr int kFirstControlId = 1000;
constexpr std::int32_t kLastControlNumber = 0xFFFF - kFirstControlId;

class Win32ControlHost {
 public:
  virtual void Report(Input input) = 0;
  // A button was pressed: a click, Space, Enter or its letter.
  virtual void Pressed(std::int32_t number) = 0;
  // The control took the keyboard focus.
  virtual void Focused(std::int32_t number) = 0;
  // What Alt with a prompt's letter does: the focus goes to the next control after it.
  virtual void FocusAfter(std::int32_t number) = 0;
  // What Alt with a group's letter does: the focus goes to the first control inside it.
  virtual void FocusInside(std::int32_t number) = 0;
  // The user selected tab `tab` (from 1) of the sheet.
  virtual void TabSelected(std::int32_t sheet, std::int32_t tab) = 0;
  // The brush a control paints its background with: the wallpaper, or the body of the sheet it
  // stands on, lined up with the control's place.
  virtual HBRUSH BackgroundFor(HWND control, HDC dc) = 0;

 protected:
  ~Win32ControlHost() = default;
};

// What a control is made in.
struct ControlSetting {
  HWND window = nullptr;  // the top-level window, every control's parent window
  HWND parent = nullptr;  // the window of the control the definition names as parent, if any
  const DialogFont* font = nullptr;  // the window's font, the unit of every place
  std::int32_t points = 0;           // the window's font size, for a control's own font face
  Win32ControlHost* host = nullptr;
};

class Win32Control {
 public:
  virtual ~Win32Control();
  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  std::int32_t Number() const { return definition_.number; }
  const ControlDefinition& Definition() const { return definition_; }
  // The control's own window; null for a tab, which is part of its sheet's window.
  HWND Window() const { return window_.get(); }
  // The letter after "&" in a captioned control's text, lower case; 0 for none.
  wchar_t Letter() const { return letter_; }

  // True for the kinds the user can focus (entries, texts, lists, sheets, buttons).
  virtual bool TakesFocus() const { return false; }
  // True for a push button, the kind that Enter presses while it has the focus.
  virtual bool IsPushButton() const { return false; }
  // Frames and areas that hold other controls are kept below them.
  virtual bool HoldsControls() const { return false; }
  // Whether the controls inside this one are on screen: a tab's only while it is selected.
  virtual bool ShowsInside() const { return true; }
  // What Alt with the control's letter does.
  virtual void LetterPressed() {}

  virtual void SetText(const std::string& text);
  // Marks an entry or text as showing a value cut to fit, or takes the mark away.
  virtual void SetCutMark(bool /*cut*/) {}
  // The most bytes of UTF-8 text an entry or text takes from the user; 0 = no limit.
  virtual void SetTextLimit(std::int32_t /*bytes*/) {}
  virtual void SetRows(std::int32_t /*count*/, const RowText& /*text*/) {}
  virtual void SetSelection(std::int32_t /*selection*/) {}
  // A list's heading `column` (from 1; 0 = none) marked as the one its rows are sorted by.
  virtual void SetSortMark(std::int32_t /*column*/, bool /*down*/) {}
  // A list's widths of its columns but the last (display_driver.h ColumnWidths).
  virtual std::vector<std::int32_t> ColumnWidths() const { return {}; }
  virtual void SetColumnWidths(const std::vector<std::int32_t>& /*widths*/) {}
  virtual bool ColumnWidthsChosen() const { return false; }
  virtual void SetDefault(bool /*isDefault*/) {}
  // Reports the user's typing (Type) when the text differs from what the runtime last knew.
  virtual void ReportTyping() {}
  // The brush for WM_CTLCOLOREDIT; null leaves the system's colours.
  virtual HBRUSH EditBackground(HDC /*dc*/) { return nullptr; }
  // What the controls standing on this one show behind them, lined up with this control's
  // upper-left corner (a sheet's body); null for the window's own background.
  virtual HBRUSH Body() { return nullptr; }

  // WM_COMMAND and WM_NOTIFY from the control's window, as its parent receives them; Notify
  // answers what the parent's window procedure returns.
  virtual void Command(int /*notification*/) {}
  virtual LRESULT Notify(NMHDR& /*header*/) { return 0; }

 protected:
  Win32Control(const ControlDefinition& definition, const ControlSetting& setting);

  // Makes the control's window at its place, in its font, subclassed for focus, keys and mouse.
  void Create(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle = 0);
  // Shows the text as the control's caption and takes its "&" letter.
  void SetCaption(const std::wstring& text);
  void SetLetter(const std::wstring& text);
  // The right button's release, reported once after its press.
  void RightReleased();
  // Messages the kind handles before the common ones; nullopt passes them on.
  virtual std::optional<LRESULT> Message(UINT /*message*/, WPARAM /*w*/, LPARAM /*l*/) {
    return std::nullopt;
  }

  Win32ControlHost& Host() const { return *setting_.host; }
  const DialogFont& Font() const { return ownFont_ ? *ownFont_ : *setting_.font; }

 private:
  static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                   DWORD_PTR self);
  std::optional<LRESULT> Common(UINT message, WPARAM w, LPARAM l);

  ControlDefinition definition_;
  ControlSetting setting_;
  std::optional<DialogFont> ownFont_;  // the definition's own face; else the window's font
  wchar_t letter_ = 0;
  bool rightDown_ = false;
  UniqueWindow window_;
};

}  // namespace rt::display
