/*
 * Sets up a panel's place and background when it is made.
 */
#include "runtime/display/qt/qt_panel.h"

namespace rt::display {

QtPanel::QtPanel(const ControlDefinition& definition, const QtControlPlace& place)
    : QFrame(place.parent), QtControl(definition) {
  setGeometry(place.rect);
  // Without this, the window's wallpaper would show through.
  setAutoFillBackground(true);
}

}  // namespace rt::display
