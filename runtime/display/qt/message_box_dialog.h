#pragma once
// The modal message box: an icon, the text, and any set of OK, Yes, No and Cancel in that order,
// with the focus on the default button. It answers the value of the button pressed, or 0 when it
// was closed without one (its close button, the window manager, Escape, Alt+F4). The buttons'
// letters work with or without Alt. While it is up the program's other windows keep repainting
// but take no input.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "runtime/display/display_driver.h"
#include "runtime/display/qt/dialog_font.h"

class QPushButton;

namespace rt::display {

class QtMessageBox final : public QDialog {
 public:
  QtMessageBox(const MessageBoxRequest& request, const QtDialogFont& font, QWidget* over);

  // Shows the box centred over its window (or the screen) and waits for the answer.
  std::int32_t Run();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Choice {
    std::int32_t value = 0;
    char letter = 0;  // the letter that presses it, 0 = none
    QPushButton* button = nullptr;
  };
  std::vector<Choice> choices_;
  QPushButton* default_ = nullptr;
};

}  // namespace rt::display
