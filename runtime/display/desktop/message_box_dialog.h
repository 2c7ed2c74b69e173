#pragma once
// The modal message box: an icon, the text, and any set of OK, Yes, No and Cancel in that order,
// with the focus on the default button. It answers the value of the button pressed, or 0 when it
// was closed without one (its close button, the window manager, Escape). While it is up the
// program's other windows keep repainting but take no input.

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/control_host.h"
#include "runtime/display/desktop/desktop_button.h"
#include "runtime/display/desktop/dialog_font.h"
#include "runtime/display/desktop/x_connection.h"
#include "runtime/display/display_driver.h"

namespace rt::display {

class MessageBoxDialog final : public Fl_Double_Window, public ControlHost {
 public:
  MessageBoxDialog(const MessageBoxRequest& request, const DialogFont& font);
  ~MessageBoxDialog() override;

  // Shows the box centred over `over` (or the screen) and waits for the answer.
  std::int32_t Run(Fl_Window* over, const XConnection& connection);

  // ControlHost
  void ControlPressed(std::int32_t number) override;
  void SelectionChanged(std::int32_t, std::int32_t) override {}
  void KeyPressed(std::int32_t, std::int32_t) override {}
  void HeadingPressed(std::int32_t, std::int32_t) override {}
  void TextChanged(std::int32_t) override {}

  int handle(int event) override;

 private:
  static void CloseAsked(Fl_Widget* widget, void* data);

  std::unique_ptr<Fl_Box> icon_;
  std::unique_ptr<Fl_Box> message_;
  std::vector<std::unique_ptr<DesktopButton>> buttons_;
  DesktopButton* default_ = nullptr;
  std::int32_t answer_ = 0;
  bool done_ = false;
};

}  // namespace rt::display
