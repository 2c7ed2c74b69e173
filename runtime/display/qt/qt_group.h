#pragma once
// A group: a captioned frame around other controls. Alt with its caption's letter focuses the
// first control inside it (the window does that). The controls inside sit on a plain widget that
// covers the frame, not on the frame itself: the toolkit's accessibility names a control that no
// label names after the group box it sits in directly, so each would take the group's caption.

#include <QGroupBox>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtGroup final : public QGroupBox, public QtControl {
 public:
  QtGroup(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  QWidget* Holder() override { return &inside_; }
  void Name(const QString& /*name*/) override {}  // its caption names it

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowText() override;

  QWidget inside_;
};

}  // namespace rt::display
