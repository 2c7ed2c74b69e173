/*
 * Captions a group box and keeps its inner widget as large as the frame through each resize.
 */
#include "runtime/display/qt/qt_group.h"

namespace rt::display {

QtGroup::QtGroup(const ControlDefinition& definition, const QtControlPlace& place)
    : QGroupBox(place.parent), QtControl(definition), inside_(this) {
  setGeometry(place.rect);
  // Qt holds back a hidden widget's resize event until showing, so resizeEvent alone would size
  // this late.
  inside_.setGeometry(rect());
  setFont(place.font.font);
  setFocusPolicy(Qt::NoFocus);
  ShowText();
}

void QtGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  inside_.setGeometry(rect());
}

void QtGroup::ShowText() {
  setTitle(QString::fromStdString(Text()));
}

}  // namespace rt::display
