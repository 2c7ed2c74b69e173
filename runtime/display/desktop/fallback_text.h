#pragma once
// Text in every script: FLTK 1.3 draws a text in one Xft font, and Xft draws a box for each
// character that font lacks (CJK, emoji and the like in a Latin face). This graphics driver is the
// display's own in place of FLTK's: it cuts each text it draws or measures into runs of the
// characters the chosen font has and runs of those it lacks, and draws and measures each run it
// lacks in the font fontconfig falls back on for the run's first character (the first of the
// fonts sorted for the chosen one that has it), so every widget's text, entries' included, shows
// what the system's fonts can show. A character no font has stays the chosen font's box.
//
// While a FallbackText lives, the display draws through it; it gives FLTK's driver back when it
// goes. Needs the display to be open.

#include <FL/Fl_Device.H>

#include <map>
#include <memory>
#include <string_view>

namespace rt::display {

class FallbackText final : public Fl_Xlib_Graphics_Driver {
 public:
  FallbackText();
  ~FallbackText() override;
  FallbackText(const FallbackText&) = delete;
  FallbackText& operator=(const FallbackText&) = delete;

  void draw(const char* str, int n, int x, int y) override;
  double width(const char* str, int n) override;
  double width(unsigned int c) override;

 private:
  struct Face;  // what fontconfig knows of one FLTK face
  // Calls `each(face, run)` for the runs of `text` in the current font, in order.
  template <typename Each>
  void Runs(std::string_view text, Each each);
  Face& Known(Fl_Font face);
  // The FLTK face of the font fontconfig falls back on for `c` from `face`; `face` when none has
  // it.
  Fl_Font FallbackFor(Face& face, Fl_Font chosen, char32_t c);

  Fl_Graphics_Driver* previous_;
  std::map<Fl_Font, std::unique_ptr<Face>> faces_;
};

}  // namespace rt::display
