#pragma once
// The one interface a desktop window holds its controls by, whatever their kind. Each kind is an
// FLTK widget of its own file (desktop_entry, desktop_list, ...), made by MakeControl.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/control_host.h"
#include "runtime/display/desktop/dialog_font.h"
#include "runtime/display/row_text.h"
#include "runtime/display/window_definition.h"

class Fl_Group;
class Fl_Widget;

namespace rt::display {

// Where a control goes, in window pixels, the font it shows its text in, and whom it tells.
struct ControlPlace {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  DialogFont font;
  ControlHost* host = nullptr;
};

class DesktopControl {
 public:
  explicit DesktopControl(const ControlDefinition& definition)
      : definition_(definition), text_(definition.text) {}
  virtual ~DesktopControl() = default;
  DesktopControl(const DesktopControl&) = delete;
  DesktopControl& operator=(const DesktopControl&) = delete;

  const ControlDefinition& Definition() const { return definition_; }
  std::int32_t Number() const { return definition_.number; }
  // The value of an entry or text, the caption of every other kind.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) {
    text_ = text;
    ShowText();
  }

  virtual Fl_Widget& Widget() = 0;
  // The group that holds the widgets of the controls placed inside this one; null for a leaf.
  virtual Fl_Group* Holder() { return nullptr; }
  // A control placed inside this one has been made (a sheet takes its tabs so).
  virtual void Adopt(DesktopControl& /*child*/) {}
  // True for the kinds that Tab and Shift+Tab stop at.
  virtual bool TakesFocus() const { return false; }
  virtual void Focus();
  virtual void SetRows(std::int32_t /*count*/, const RowText& /*text*/) {}
  virtual void Select(std::int32_t /*selection*/) {}
  // A list's heading `column` (from 1; 0 = none) marked as the one its rows are sorted by.
  virtual void SetSortMark(std::int32_t /*column*/, bool /*down*/) {}
  // A list's widths of its columns but the last (display_driver.h ColumnWidths).
  virtual std::vector<std::int32_t> ColumnWidths() const { return {}; }
  virtual void SetColumnWidths(const std::vector<std::int32_t>& /*widths*/) {}
  virtual bool ColumnWidthsChosen() const { return false; }
  // The user chose `child`, a control placed inside this one (a sheet's tab).
  virtual void Choose(std::int32_t /*child*/) {}
  // Marks an entry or text as showing a value cut to fit (cut_mark.h), or takes the mark away.
  virtual void SetCutMark(bool /*cut*/) {}
  // The most bytes of text an entry or text takes from the user; 0 = no limit.
  virtual void SetLimit(std::int32_t /*bytes*/) {}
  // The text the user changed since it was last set or taken; nullopt when unchanged.
  virtual std::optional<std::string> TakeTypedText() { return std::nullopt; }

 protected:
  virtual void ShowText() = 0;

 private:
  ControlDefinition definition_;
  std::string text_;
};

}  // namespace rt::display
