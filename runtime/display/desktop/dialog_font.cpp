#include "runtime/display/desktop/dialog_font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace rt::display {
namespace {

constexpr const char* kDefaultFamily = "MS Sans Serif";
constexpr std::int32_t kDefaultPoints = 8;
// FLTK's first free slot; the named family is registered there.
constexpr Fl_Font kNamedFace = FL_FREE_FONT;

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetFree {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// True when fontconfig lists a face of exactly this family (matching would always find a
// substitute, so a listing is the honest question).
bool SystemHasFamily(const std::string& family) {
  if (!FcInit()) return false;
  std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  if (!pattern || !objects) return false;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  std::unique_ptr<FcFontSet, FontSetFree> found(FcFontList(nullptr, pattern.get(), objects.get()));
  return found && found->nfont > 0;
}

// Points to pixels at the display's logical resolution: the Xft.dpi resource, else 96.
Fl_Fontsize PixelsOf(std::int32_t points) {
  double dpi = 96;
  if (const char* resource = XGetDefault(fl_display, "Xft", "dpi")) {
    const double asked = std::atof(resource);
    if (asked >= 48 && asked <= 480) dpi = asked;
  }
  return static_cast<Fl_Fontsize>(std::lround(points * dpi / 72));
}

}  // namespace

std::int32_t DialogFont::X(std::int32_t units) const {
  return static_cast<std::int32_t>(std::lround(units * charWidth / 4.0));
}
std::int32_t DialogFont::Y(std::int32_t units) const {
  return static_cast<std::int32_t>(std::lround(units * charHeight / 8.0));
}

void DialogFont::Measure(const std::string& text, int wrapWidth, int& width, int& height) const {
  fl_font(face, size);
  width = wrapWidth;
  height = 0;
  fl_measure(text.c_str(), width, height);
}

DialogFont ChooseDialogFont(const std::string& family, std::int32_t points) {
  const std::string asked = family.empty() ? kDefaultFamily : family;
  DialogFont font;
  font.size = PixelsOf(points > 0 ? points : kDefaultPoints);
  if (SystemHasFamily(asked)) {
    // A leading space asks FLTK for the plain style of the family.
    Fl::set_font(kNamedFace, (" " + asked).c_str());
    font.face = kNamedFace;
  } else {
    font.face = FL_HELVETICA;  // FLTK's name for the system's sans-serif face
  }
  fl_font(font.face, font.size);
  // The classic average: the width of the 52 letters, halved per pair and rounded.
  const double letters = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  font.charWidth = (static_cast<std::int32_t>(std::lround(letters)) / 26 + 1) / 2;
  font.charHeight = fl_height();
  return font;
}

}  // namespace rt::display
