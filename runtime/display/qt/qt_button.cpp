/*
 * Tells the host the control's number when the button is pressed, by way of Qt's clicked signal
 * or, for Enter, straight from the key handler.
 */
#include "runtime/display/qt/qt_button.h"

#include <QKeyEvent>
#include <QStyle>

namespace rt::display {

QtButton::QtButton(const ControlDefinition& definition, const QtControlPlace& place)
    : QPushButton(place.parent), QtControl(definition), host_(place.host) {
  setGeometry(place.rect);
  setFont(place.font.font);
  setFocusPolicy(definition.skip ? Qt::NoFocus : Qt::StrongFocus);
  if (definition.icon == "UpArrow") setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  if (definition.icon == "DownArrow") setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  connect(this, &QPushButton::clicked, [this] { host_->ControlPressed(Number()); });
  // QtControl's constructor only stores the text, so its first showing is done here.
  ShowText();
}

void QtButton::ShowText() {
  setText(QString::fromStdString(Text()));
}

void QtButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the keypad carries KeypadModifier, so that one is masked out; with Shift, Ctrl or Alt
  // held the key goes on to QPushButton.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    host_->ControlPressed(Number());
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace rt::display
