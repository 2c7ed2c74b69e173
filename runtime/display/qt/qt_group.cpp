#include "runtime/display/qt/qt_group.h"

namespace rt::display {

QtGroup::QtGroup(const ControlDefinition& definition, const QtControlPlace& place)
    : QGroupBox(place.parent), QtControl(definition) {
  setGeometry(place.rect);
  setFont(place.font.font);
  setFocusPolicy(Qt::NoFocus);
  ShowText();
}

void QtGroup::ShowText() {
  setTitle(QString::fromStdString(Text()));
}

}  // namespace rt::display
