#pragma once
// A push button as users expect one: a left click, Enter, or Space (on release) while it has the
// focus presses it; "&" in its text underlines the letter that Alt presses (the window matches
// it). An icon the program names ("UpArrow", "DownArrow") shows as the style's arrow. A `skip`
// button never takes the focus, so pressing it leaves the focus where it was.

#include <QPushButton>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtButton final : public QPushButton, public QtControl {
 public:
  QtButton(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  bool TakesFocus() const override { return !Definition().skip; }
  // A button's own caption names it; a prompt before it describes it.
  void Name(const QString& name) override { setAccessibleDescription(name); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowText() override;

  ControlHost* host_ = nullptr;
};

}  // namespace rt::display
