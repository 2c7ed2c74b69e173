/*
 * Decodes the icons and hands them to FLTK, with the class name, as defaults for windows.
 */
#include "runtime/display/desktop/program_identity.h"

#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

namespace rt::display {

void UseProgramIdentity(const ProgramIdentity& identity) {
  // FLTK keeps copies of both: the class name and the decoded images.
  Fl_Window::default_xclass(identity.name.c_str());
  // Owns the images that icons only points to, so both must last until default_icons has made its
  // copies.
  std::vector<std::unique_ptr<Fl_PNG_Image>> decoded;
  std::vector<const Fl_RGB_Image*> icons;
  for (const auto png : identity.iconPngs) {
    auto image = std::make_unique<Fl_PNG_Image>("icon", png.data(), static_cast<int>(png.size()));
    if (image->fail() != 0 || image->w() <= 0) continue;
    icons.push_back(image.get());
    decoded.push_back(std::move(image));
  }
  Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
}

}  // namespace rt::display
