#pragma once
// The one interface a Qt window holds its controls by, whatever their kind. Each kind is a Qt
// widget of its own file (qt_entry, qt_list, ...), made by MakeQtControl.

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/control_host.h"
#include "runtime/display/qt/dialog_font.h"
#include "runtime/display/row_text.h"
#include "runtime/display/window_definition.h"

class QWidget;

namespace rt::display {

// Where a control goes: the widget it sits in, its place there in pixels, the font it shows its
// text in, and whom it tells.
struct QtControlPlace {
  QWidget* parent = nullptr;
  QRect rect;
  QtDialogFont font;
  ControlHost* host = nullptr;
};

class QtControl {
 public:
  explicit QtControl(const ControlDefinition& definition)
      : definition_(definition), text_(definition.text) {}
  virtual ~QtControl() = default;
  QtControl(const QtControl&) = delete;
  QtControl& operator=(const QtControl&) = delete;

  const ControlDefinition& Definition() const { return definition_; }
  std::int32_t Number() const { return definition_.number; }
  // The value of an entry or text, the caption of every other kind.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) {
    text_ = text;
    ShowText();
  }

  virtual QWidget& Widget() = 0;
  // The widget that holds the controls placed inside this one; null for a leaf.
  virtual QWidget* Holder() { return nullptr; }
  // A control placed inside this one has been made (a sheet takes its tabs so).
  virtual void Adopt(QtControl& /*child*/) {}
  // True for the kinds that Tab and Shift+Tab stop at.
  virtual bool TakesFocus() const { return false; }
  void Focus();
  // The name a screen reader gives the control, from the prompt that labels it.
  virtual void Name(const QString& name);
  // False while the window ignores the user: an entry, text, list or sheet then refuses what a
  // screen reader writes or chooses in it, as the window refuses the user's keys.
  void TakeInput(bool takes) { takesInput_ = takes; }
  bool TakesInput() const { return takesInput_; }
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
  // Ctrl+Tab (Ctrl+Shift+Tab when `backward`) while the focus is in or inside this control;
  // false when it means nothing here.
  virtual bool CtrlTab(bool /*backward*/) { return false; }
  // Marks an entry or text as showing a value cut to fit, or takes the mark away.
  virtual void SetCutMark(bool /*cut*/) {}
  // The most bytes of UTF-8 text an entry or text takes from the user; 0 = no limit.
  virtual void SetLimit(std::int32_t /*bytes*/) {}
  // The text the user changed since it was last set or taken; nullopt when unchanged.
  virtual std::optional<std::string> TakeTypedText() { return std::nullopt; }

 protected:
  virtual void ShowText() = 0;

 private:
  ControlDefinition definition_;
  std::string text_;
  bool takesInput_ = true;
};

// A control's text as the user reads it: "&x" shows x, "&&" one "&".
QString WithoutMarks(const std::string& text);

// An entry or text whose value cannot be changed is drawn on the window's colour, as the system
// draws it, so that it does not look like one the user may type into.
void ShowAsReadOnly(QWidget& widget);

}  // namespace rt::display
