#pragma once
// A top-level window laid out from its definition: caption, wallpaper tiled behind the controls,
// push buttons, all in dialog units of the window's font. It is resizable; the controls keep their
// places. What the user does is queued as Input for the runtime:
//   Press      a click, Space or Enter on the focused button, Alt with a button's letter
//   Focus      Tab, Shift+Tab or a click moved the focus to another button
//   Close      the close button, Alt+F4, or the window manager's close request
//   Resize     the window has a new size (the outline's size)
//   FocusLost / FocusGained   the window lost or regained the keyboard focus

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image.H>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/desktop/bitmap_image.h"
#include "runtime/display/desktop/button_host.h"
#include "runtime/display/desktop/desktop_button.h"
#include "runtime/display/desktop/dialog_font.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/window_definition.h"

namespace rt::display {

class DesktopWindow final : public Fl_Double_Window, public ButtonHost {
 public:
  DesktopWindow(const WindowDefinition& definition, const DialogFont& font);
  ~DesktopWindow() override;

  std::deque<Input>& Inputs() { return inputs_; }
  void FocusControl(std::int32_t control);
  void SetControlText(std::int32_t control, const std::string& text);
  void RedrawControl(std::int32_t control);
  // The window got (true) or lost the keyboard focus; the first news only sets the state.
  void KeyboardFocus(bool has);

  // ButtonHost
  void ButtonPressed(std::int32_t number) override;
  void ButtonFocused(std::int32_t number) override;

  int handle(int event) override;
  void draw() override;
  void resize(int x, int y, int w, int h) override;

 private:
  static void CloseAsked(Fl_Widget* widget, void* data);
  DesktopButton* Find(std::int32_t control);
  void Report(Input input) { inputs_.push_back(std::move(input)); }

  std::optional<BitmapImage> wallpaperPixels_;
  std::unique_ptr<Fl_RGB_Image> wallpaper_;  // draws from wallpaperPixels_
  std::vector<std::unique_ptr<DesktopButton>> buttons_;
  std::deque<Input> inputs_;
  std::int32_t knownFocus_ = 0;      // the focused control as the runtime last heard of it
  std::optional<bool> hasKeyboard_;  // unknown until the server first says
};

}  // namespace rt::display
