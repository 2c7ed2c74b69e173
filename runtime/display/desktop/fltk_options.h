#pragma once
// FLTK's options (focus box, arrow keys moving the focus, dragging text, tooltips) as the program
// wants them, without FLTK's preference files.
//
// The first time anything asks FLTK for an option, it reads them from ~/.fltk/fltk.org/fltk.prefs
// and /etc/fltk/fltk.org/fltk.prefs and then writes both files back, changed or not (the second
// only where it may, as root). The program writes no file but its own profile, and how its keys
// behave must not hang on a toolkit file the user never chose; so the options are set here, and
// FLTK is told that it has read them.

namespace rt::display {

// Call before FLTK opens the display or makes a widget.
void SetFltkOptions();

}  // namespace rt::display
