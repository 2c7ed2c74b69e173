// FLTK declares its current font's Xft font (fl_xftfont, which it exports) for its own sources.
#define FL_INTERNALS
#include "runtime/display/desktop/fallback_text.h"

#include "runtime/display/desktop/dialog_font.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <string>

namespace rt::display {
namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
  void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
using UniquePattern = std::unique_ptr<FcPattern, PatternFree>;
using UniqueFontSet = std::unique_ptr<FcFontSet, FontSetFree>;
using UniqueCharSet = std::unique_ptr<FcCharSet, CharSetFree>;

// The character of UTF-8 text at `at` and its length in bytes; a byte that starts no character is
// a character of its own, as FLTK draws it.
char32_t CharacterAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  if (lead < 0xC0) return lead;
  const std::size_t wanted = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + wanted > text.size()) return lead;
  char32_t c = lead & (0x7F >> wanted);
  for (std::size_t i = 1; i < wanted; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return lead;
    c = (c << 6) | (next & 0x3F);
  }
  length = wanted;
  return c;
}

// The fontconfig pattern FLTK's Xft fonts are opened from: its face names are the family after a
// style letter (' ' plain, 'B' bold, 'I' italic, 'P' bold italic).
UniquePattern PatternOf(Fl_Font face) {
  const char* name = Fl::get_font(face);
  if (name == nullptr || *name == '\0') return nullptr;
  int weight = FC_WEIGHT_MEDIUM;
  int slant = FC_SLANT_ROMAN;
  switch (*name) {
    case 'P':
      slant = FC_SLANT_ITALIC;
      weight = FC_WEIGHT_BOLD;
      ++name;
      break;
    case 'B':
      weight = FC_WEIGHT_BOLD;
      ++name;
      break;
    case 'I':
      slant = FC_SLANT_ITALIC;
      ++name;
      break;
    case ' ':
      ++name;
      break;
    default:
      break;
  }
  UniquePattern pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(pattern.get(), FC_SLANT, slant);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

}  // namespace

struct FallbackText::Face {
  UniqueCharSet has;     // of the font Xft draws the face in; null when it cannot say
  bool sortRead = false;
  UniqueFontSet sorted;  // the fonts to fall back on, best first; read at the first need
  std::map<char32_t, Fl_Font> fallbacks;
};

FallbackText::FallbackText() : previous_(Fl_Display_Device::display_device()->driver()) {
  Fl_Display_Device* display = Fl_Display_Device::display_device();
  display->driver(this);
  display->set_current();
}

FallbackText::~FallbackText() {
  // The region that clipped the last drawing stays in this driver's clip stack until the next
  // drawing replaces it: give it back while the display is open.
  clip_region(nullptr);
  Fl_Display_Device* display = Fl_Display_Device::display_device();
  display->driver(previous_);
  display->set_current();
}

FallbackText::Face& FallbackText::Known(Fl_Font face) {
  auto [at, added] = faces_.try_emplace(face);
  if (!added) return *at->second;
  at->second = std::make_unique<Face>();
  Face& known = *at->second;
  // The face is FLTK's current font, which Xft has matched and opened already: its characters
  // are those of the font the face's runs are drawn in, with no second match.
  const auto* font = static_cast<const XftFont*>(fl_xftfont);
  if (font != nullptr && font->charset != nullptr) known.has.reset(FcCharSetCopy(font->charset));
  return known;
}

Fl_Font FallbackText::FallbackFor(Face& face, Fl_Font chosen, char32_t c) {
  if (auto found = face.fallbacks.find(c); found != face.fallbacks.end()) return found->second;
  Fl_Font fallback = chosen;
  if (!face.sortRead) {
    face.sortRead = true;
    const UniquePattern pattern = PatternOf(chosen);
    FcResult result = FcResultNoMatch;
    if (pattern) face.sorted.reset(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
  }
  for (int i = 0; face.sorted && i < face.sorted->nfont; ++i) {
    FcPattern* font = face.sorted->fonts[i];
    FcCharSet* has = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
        FcCharSetHasChar(has, c) == FcFalse ||
        FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) {
      continue;
    }
    fallback = FamilyFace(reinterpret_cast<const char*>(family));
    break;
  }
  face.fallbacks.emplace(c, fallback);
  return fallback;
}

template <typename Each>
void FallbackText::Runs(std::string_view text, Each each) {
  const Fl_Font chosen = Fl_Graphics_Driver::font();
  Face& face = Known(chosen);
  std::size_t start = 0;
  Fl_Font runFace = chosen;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t c = CharacterAt(text, at, length);
    const bool has = !face.has || c < 0x20 || FcCharSetHasChar(face.has.get(), c) != FcFalse;
    const Fl_Font wanted = has ? chosen : FallbackFor(face, chosen, c);
    if (wanted != runFace && at > start) {
      each(runFace, text.substr(start, at - start));
      start = at;
    }
    runFace = wanted;
    at += length;
  }
  if (start < text.size()) each(runFace, text.substr(start));
}

void FallbackText::draw(const char* str, int n, int x, int y) {
  const Fl_Font chosen = Fl_Graphics_Driver::font();
  const Fl_Fontsize size = this->size();
  double left = x;
  Runs(std::string_view(str, static_cast<std::size_t>(n)), [&](Fl_Font face, std::string_view run) {
    if (face != Fl_Graphics_Driver::font()) Fl_Xlib_Graphics_Driver::font(face, size);
    const int length = static_cast<int>(run.size());
    Fl_Xlib_Graphics_Driver::draw(run.data(), length, static_cast<int>(std::lround(left)), y);
    left += Fl_Xlib_Graphics_Driver::width(run.data(), length);
  });
  if (Fl_Graphics_Driver::font() != chosen) Fl_Xlib_Graphics_Driver::font(chosen, size);
}

double FallbackText::width(const char* str, int n) {
  const Fl_Font chosen = Fl_Graphics_Driver::font();
  const Fl_Fontsize size = this->size();
  double total = 0;
  Runs(std::string_view(str, static_cast<std::size_t>(n)), [&](Fl_Font face, std::string_view run) {
    if (face != Fl_Graphics_Driver::font()) Fl_Xlib_Graphics_Driver::font(face, size);
    total += Fl_Xlib_Graphics_Driver::width(run.data(), static_cast<int>(run.size()));
  });
  if (Fl_Graphics_Driver::font() != chosen) Fl_Xlib_Graphics_Driver::font(chosen, size);
  return total;
}

double FallbackText::width(unsigned int c) {
  Face& face = Known(Fl_Graphics_Driver::font());
  if (!face.has || c < 0x20 || FcCharSetHasChar(face.has.get(), c) != FcFalse) {
    return Fl_Xlib_Graphics_Driver::width(c);
  }
  const Fl_Font chosen = Fl_Graphics_Driver::font();
  const Fl_Fontsize size = this->size();
  Fl_Xlib_Graphics_Driver::font(FallbackFor(face, chosen, c), size);
  const double wide = Fl_Xlib_Graphics_Driver::width(c);
  Fl_Xlib_Graphics_Driver::font(chosen, size);
  return wide;
}

}  // namespace rt::display
