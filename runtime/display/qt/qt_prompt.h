#pragma once
// A prompt: a fixed text, wrapped at its width, over the window's background. It labels the
// control after it: Alt with its letter moves the focus there (the window does that), and a
// screen reader names that control after it.

#include <QLabel>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtPrompt final : public QLabel, public QtControl {
 public:
  QtPrompt(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  // The control it labels; its letter shows underlined from then on.
  void Label(QtControl& labelled);

 private:
  void ShowText() override;

  QtControl* labelled_ = nullptr;
};

}  // namespace rt::display
