#include "runtime/display/qt/qt_tab.h"

namespace rt::display {

QtTab::QtTab(const ControlDefinition& definition, const QtControlPlace& place)
    : QWidget(place.parent), QtControl(definition) {
  setGeometry(place.rect);
  hide();  // until its sheet selects it
}

}  // namespace rt::display
