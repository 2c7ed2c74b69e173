#pragma once
// A group: a captioned frame around other controls. Alt with its caption's letter focuses the
// first control inside it (the window does that).

#include <QGroupBox>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtGroup final : public QGroupBox, public QtControl {
 public:
  QtGroup(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  QWidget* Holder() override { return this; }
  void Name(const QString& /*name*/) override {}  // its caption names it

 private:
  void ShowText() override;
};

}  // namespace rt::display
