#include "runtime/display/desktop/fltk_options.h"

#include <FL/Fl.H>

namespace rt::display {

// FLTK keeps its "options have been read" flag private and offers no call that sets an option
// without reading the files first. An explicit instantiation may name a private member (access
// is not checked there), so this one hands out the flag's address.
unsigned char* FltkOptionsReadFlag();
template <unsigned char* Flag>
struct FltkOptionsReadAccess {
  friend unsigned char* FltkOptionsReadFlag() { return Flag; }
};
template struct FltkOptionsReadAccess<&Fl::options_read_>;

void SetFltkOptions() {
  *FltkOptionsReadFlag() = 1;
  // FLTK's own defaults; the focus box must show, as Tab moves the focus from control to control.
  Fl::option(Fl::OPTION_ARROW_FOCUS, false);
  Fl::option(Fl::OPTION_VISIBLE_FOCUS, true);
  Fl::option(Fl::OPTION_DND_TEXT, true);
  Fl::option(Fl::OPTION_SHOW_TOOLTIPS, true);
  Fl::option(Fl::OPTION_FNFC_USES_GTK, true);
}

}  // namespace rt::display
