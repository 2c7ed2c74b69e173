// The least a program on FLTK does to show a window: FLTK opens the display itself, shows a
// window of kavrin's size with one button, and ends when the window is asked to close.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

int main() {
  Fl_Window window(390, 220, "Minimal");
  Fl_Button button(10, 10, 80, 25, "Button");
  window.end();
  window.show();
  return Fl::run();
}
