#pragma once
// The program's name and icon on the desktop: every window opened after them carries the name as
// its WM_CLASS and the icon as _NET_WM_ICON, where the window manager, the task bar and the
// desktop entry's StartupWMClass find them.
//
// The name is taken at once. The icon files are decoded on a thread of their own, while the
// program goes on to its first window (loading the fonts takes longer), and handed to FLTK before
// that window is shown: their decoding then costs the start nothing. The thread touches neither
// the display nor FLTK's state.

#include <FL/Fl_PNG_Image.H>

#include <future>
#include <memory>
#include <vector>

#include "runtime/display/display_driver.h"

namespace rt::display {

class ProgramIdentityUse {
 public:
  explicit ProgramIdentityUse(const ProgramIdentity& identity);

  // Makes the decoded icons every later window's, waiting for their decoding at the first call.
  // An icon file that does not decode is left out; the windows show the others.
  void UseIcons();

 private:
  std::future<std::vector<std::unique_ptr<Fl_PNG_Image>>> decoding_;
};

}  // namespace rt::display
