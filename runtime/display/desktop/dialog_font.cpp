#include "runtime/display/desktop/dialog_font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>

namespace rt::display {
namespace {

constexpr const char* kDefaultFamily = "MS Sans Serif";
constexpr std::int32_t kDefaultPoints = 8;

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

// True when the face fontconfig would give for the family is fixed-pitch, as it answers for
// "Courier New" through its aliases where the face itself is missing.
bool FamilyIsMonospaced(const std::string& family) {
  if (!FcInit()) return false;
  std::unique_ptr<FcPattern, PatternFree> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, PatternFree> match(FcFontMatch(nullptr, pattern.get(), &result));
  int spacing = FC_PROPORTIONAL;
  return match && FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) == FcResultMatch &&
         spacing == FC_MONO;
}

// Family names match whatever the case of their ASCII letters, as fontconfig matches them.
bool SameFamily(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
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

Fl_Font FamilyFace(const std::string& family) {
  // Each family gets a slot of its own, and FLTK keeps the name's pointer: the map's keys stay.
  static std::map<std::string, Fl_Font> registered;
  const std::string name = " " + family;  // a leading space asks for the plain style
  auto [slot, added] =
      registered.try_emplace(name, static_cast<Fl_Font>(FL_FREE_FONT + registered.size()));
  if (added) Fl::set_font(slot->second, slot->first.c_str());
  return slot->second;
}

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
    font.face = FamilyFace(asked);
  } else {
    // FLTK's names for the system's fixed-pitch and sans-serif faces. The default family is a
    // sans-serif face: the question to fontconfig, a match against every font, is spared for it.
    const bool fixedPitch = !SameFamily(asked, kDefaultFamily) && FamilyIsMonospaced(asked);
    font.face = fixedPitch ? FL_COURIER : FL_HELVETICA;
  }
  fl_font(font.face, font.size);
  // The classic average: the width of the 52 letters, halved per pair and rounded.
  const double letters = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  font.charWidth = (static_cast<std::int32_t>(std::lround(letters)) / 26 + 1) / 2;
  font.charHeight = fl_height();
  return font;
}

}  // namespace rt::display
