#include "runtime/display/desktop/program_identity.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

namespace rt::display {

void UseProgramIdentity(const ProgramIdentity& identity) {
  // FLTK keeps a copy of the name, and copies of the icon's images.
  Fl_Window::default_xclass(identity.name.c_str());
  std::vector<std::unique_ptr<Fl_RGB_Image>> images;
  std::vector<const Fl_RGB_Image*> sizes;
  for (const IconImage& icon : identity.icons) {
    images.push_back(std::make_unique<Fl_RGB_Image>(icon.rgba, icon.width, icon.height, 4));
    sizes.push_back(images.back().get());
  }
  Fl_Window::default_icons(sizes.data(), static_cast<int>(sizes.size()));
}

}  // namespace rt::display
