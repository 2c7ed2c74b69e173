#include "runtime/display/desktop/desktop_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace rt::display {

DesktopWindow::DesktopWindow(const WindowDefinition& definition, const DialogFont& font)
    : Fl_Double_Window(font.X(definition.width), font.Y(definition.height)),
      wallpaperPixels_(DecodeBitmap(definition.wallpaper)) {
  copy_label(definition.caption.c_str());
  xclass("kavrin");
  if (wallpaperPixels_) {
    wallpaper_ = std::make_unique<Fl_RGB_Image>(wallpaperPixels_->rgb.data(),
                                                wallpaperPixels_->width, wallpaperPixels_->height);
  }
  int right = 1;
  int bottom = 1;
  for (const ControlDefinition& control : definition.controls) {
    // Only push buttons are shown on the desktop so far; other kinds are left out of the layout.
    if (control.type != CtlButton) continue;
    auto button = std::make_unique<DesktopButton>(font.X(control.left), font.Y(control.top),
                                                  font.X(control.width), font.Y(control.height),
                                                  control.number, *this);
    button->labelfont(font.face);
    button->labelsize(font.size);
    button->SetText(control.text);
    right = std::max(right, button->x() + button->w());
    bottom = std::max(bottom, button->y() + button->h());
    buttons_.push_back(std::move(button));
  }
  end();
  // No resizable child: the window can be resized, the controls keep their places and sizes.
  resizable(nullptr);
  size_range(right, bottom);
  callback(CloseAsked, this);
}

DesktopWindow::~DesktopWindow() {
  // The buttons are ours, not the group's: take them out before the group would delete them.
  for (auto& button : buttons_) remove(button.get());
}

DesktopButton* DesktopWindow::Find(std::int32_t control) {
  auto found = std::find_if(buttons_.begin(), buttons_.end(),
                            [control](const auto& b) { return b->Number() == control; });
  return found == buttons_.end() ? nullptr : found->get();
}

void DesktopWindow::FocusControl(std::int32_t control) {
  knownFocus_ = control;
  if (DesktopButton* button = Find(control)) button->take_focus();
}

void DesktopWindow::SetControlText(std::int32_t control, const std::string& text) {
  if (control == 0) {
    copy_label(text.c_str());
  } else if (DesktopButton* button = Find(control)) {
    button->SetText(text);
  }
}

void DesktopWindow::RedrawControl(std::int32_t control) {
  if (control == 0) {
    redraw();
  } else if (DesktopButton* button = Find(control)) {
    button->redraw();
  }
}

void DesktopWindow::KeyboardFocus(bool has) {
  const bool known = hasKeyboard_.has_value();
  if (known && *hasKeyboard_ == has) return;
  hasKeyboard_ = has;
  if (known) Report({.kind = has ? Input::Kind::FocusGained : Input::Kind::FocusLost});
}

void DesktopWindow::ButtonPressed(std::int32_t number) {
  // The runtime takes a press as focusing its button too; the screen follows.
  knownFocus_ = number;
  if (DesktopButton* button = Find(number); button != nullptr && Fl::focus() != button) {
    button->take_focus();
  }
  Report({.kind = Input::Kind::Press, .control = number});
}

void DesktopWindow::ButtonFocused(std::int32_t number) {
  if (number == knownFocus_) return;
  knownFocus_ = number;
  Report({.kind = Input::Kind::Focus, .control = number});
}

int DesktopWindow::handle(int event) {
  if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
    const int key = Fl::event_key();
    const bool alt = (Fl::event_state() & FL_ALT) != 0;
    if (alt && key == FL_F + 4) {
      // Where a window manager runs it takes Alt+F4 itself and sends its close request instead.
      Report({.kind = Input::Kind::Close});
      return 1;
    }
    if (alt) {
      for (auto& button : buttons_) {
        if (button->Matches(key)) {
          ButtonPressed(button->Number());
          return 1;
        }
      }
    }
  }
  return Fl_Double_Window::handle(event);
}

void DesktopWindow::draw() {
  if ((damage() & ~FL_DAMAGE_CHILD) != 0) {
    fl_rectf(0, 0, w(), h(), color());
    if (wallpaper_) {
      for (int y = 0; y < h(); y += wallpaper_->h()) {
        for (int x = 0; x < w(); x += wallpaper_->w()) wallpaper_->draw(x, y);
      }
    }
  }
  draw_children();
}

void DesktopWindow::resize(int x, int y, int w, int h) {
  const bool sized = w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  if (sized && shown()) Report({.kind = Input::Kind::Resize, .size = {w, h}});
}

void DesktopWindow::CloseAsked(Fl_Widget*, void* data) {
  // FLTK also calls a window's callback for Escape, which is no close request here.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  static_cast<DesktopWindow*>(data)->Report({.kind = Input::Kind::Close});
}

}  // namespace rt::display
