// FLTK declares its current font's Xft font (fl_xftfont, which it exports) for its own sources.
#define FL_INTERNALS
#include "runtime/display/desktop/xft_advances.h"

#include <FL/x.H>
#include <X11/Xft/Xft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace rt::display {
namespace {

bool Flag(FcPattern* pattern, const char* object, bool otherwise) {
  FcBool value = FcFalse;
  return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch ? value != FcFalse
                                                                       : otherwise;
}

int Number(FcPattern* pattern, const char* object, int otherwise) {
  int value = 0;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : otherwise;
}

// Whether Xft changes the font's glyphs after loading them, or their advances.
bool Reshaped(FcPattern* pattern) {
  FcMatrix* matrix = nullptr;
  const bool transformed =
      FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch &&
      (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1);
  return transformed || Flag(pattern, FC_EMBOLDEN, false) ||
         Flag(pattern, FC_VERTICAL_LAYOUT, false) || Number(pattern, FC_CHAR_WIDTH, 0) != 0;
}

// The flags Xft loads the font's glyphs with, from the same properties of its pattern and with
// the same defaults where the pattern has none.
FT_Int32 LoadFlags(FcPattern* pattern) {
  const bool antialias = Flag(pattern, FC_ANTIALIAS, true);
  const int hintStyle = Number(pattern, FC_HINT_STYLE, FC_HINT_FULL);
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_COLOR;
  if (antialias && !Flag(pattern, FC_EMBEDDED_BITMAP, false)) flags |= FT_LOAD_NO_BITMAP;
  if (!Flag(pattern, FC_HINTING, true) || hintStyle == FC_HINT_NONE) flags |= FT_LOAD_NO_HINTING;
  if (!antialias) {
    flags |= FT_LOAD_TARGET_MONO;
  } else if (FC_HINT_NONE < hintStyle && hintStyle < FC_HINT_FULL) {
    flags |= FT_LOAD_TARGET_LIGHT;
  } else {
    switch (Number(pattern, FC_RGBA, FC_RGBA_UNKNOWN)) {
      case FC_RGBA_RGB:
      case FC_RGBA_BGR:
        flags |= FT_LOAD_TARGET_LCD;
        break;
      case FC_RGBA_VRGB:
      case FC_RGBA_VBGR:
        flags |= FT_LOAD_TARGET_LCD_V;
        break;
      default:
        break;
    }
  }
  if (Flag(pattern, FC_AUTOHINT, false)) flags |= FT_LOAD_FORCE_AUTOHINT;
  if (!Flag(pattern, FC_GLOBAL_ADVANCE, true)) flags |= FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
  return flags;
}

}  // namespace

std::optional<int> XftAdvanceWidth(void* xftFont, std::string_view text) {
  auto* font = static_cast<XftFont*>(xftFont);
  if (font == nullptr || font->pattern == nullptr || Reshaped(font->pattern)) return std::nullopt;
  // A fixed-pitch font's glyphs all advance by its widest, as Xft spaces them.
  if (Number(font->pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO) {
    return static_cast<int>(text.size()) * font->max_advance_width;
  }
  const FT_Int32 flags = LoadFlags(font->pattern);
  FT_Face face = XftLockFace(font);  // sized as Xft sizes it for this font
  if (face == nullptr) return std::nullopt;
  std::optional<int> width = 0;
  for (const char c : text) {
    const FT_UInt glyph = XftCharIndex(fl_display, font, static_cast<unsigned char>(c));
    if (FT_Load_Glyph(face, glyph, flags) != 0) {
      width.reset();
      break;
    }
    // Xft's advance: the loaded glyph's, rounded to whole pixels.
    *width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  XftUnlockFace(font);
  return width;
}

std::optional<int> CurrentFontAdvanceWidth(std::string_view text) {
  return XftAdvanceWidth(fl_xftfont, text);
}

}  // namespace rt::display
