#pragma once
// A one-line entry. What the user types stays here until the window takes it (TakeTypedText):
// when the entry is left, and before a press or close that follows; an `immediate` entry tells
// the window of each edit at once. Typing stops at the entry's
// limit in bytes, and a paste is cut there. A required entry shows a small mark in its
// upper-right corner; one that shows a value cut to fit, an ellipsis at its end.

#include <QLineEdit>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtEntry final : public QLineEdit, public QtControl {
 public:
  QtEntry(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  void SetLimit(std::int32_t bytes) override { limit_ = bytes; }
  void SetCutMark(bool cut) override;
  std::optional<std::string> TakeTypedText() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowText() override;
  void Edited(const QString& now);

  ControlHost* host_;
  QString shown_;         // the text after the last edit that was kept
  std::string reported_;  // the value as the runtime last knows it
  std::int32_t limit_ = 0;
  bool cut_ = false;
  bool setting_ = false;  // the display, not the user, changes the text
};

}  // namespace rt::display
