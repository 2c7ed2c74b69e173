#include "runtime/display/desktop/program_identity.h"

#include <FL/Fl_Window.H>

#include <cstdint>
#include <span>

namespace rt::display {
namespace {

std::vector<std::unique_ptr<Fl_PNG_Image>> Decode(
    const std::vector<std::span<const std::uint8_t>>& pngs) {
  std::vector<std::unique_ptr<Fl_PNG_Image>> icons;
  for (const auto png : pngs) {
    auto image = std::make_unique<Fl_PNG_Image>("icon", png.data(), static_cast<int>(png.size()));
    if (image->fail() == 0 && image->w() > 0) icons.push_back(std::move(image));
  }
  return icons;
}

}  // namespace

ProgramIdentityUse::ProgramIdentityUse(const ProgramIdentity& identity)
    // The files' bytes are the program's own, and outlive the thread.
    : decoding_(std::async(std::launch::async, Decode, identity.iconPngs)) {
  // FLTK keeps a copy of the name.
  Fl_Window::default_xclass(identity.name.c_str());
}

void ProgramIdentityUse::UseIcons() {
  if (!decoding_.valid()) return;
  const std::vector<std::unique_ptr<Fl_PNG_Image>> icons = decoding_.get();
  std::vector<const Fl_RGB_Image*> images;
  for (const auto& icon : icons) images.push_back(icon.get());
  // FLTK keeps copies of them.
  Fl_Window::default_icons(images.data(), static_cast<int>(images.size()));
}

}  // namespace rt::display
