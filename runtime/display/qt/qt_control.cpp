/*
 * Gives controls their default focus and naming through Widget(), and holds two helpers for marked
 * text and read-only colours.
 */
#include "runtime/display/qt/qt_control.h"

#include <QPalette>
#include <QWidget>

namespace rt::display {

void QtControl::Focus() {
  Widget().setFocus(Qt::OtherFocusReason);
}

void QtControl::Name(const QString& name) {
  Widget().setAccessibleName(name);
}

QString WithoutMarks(const std::string& text) {
  QString shown;
  const QString marked = QString::fromStdString(text);
  for (qsizetype i = 0; i < marked.size(); ++i) {
    // Skips the mark and keeps what follows: "A&&B &C" gives "A&B C". A lone "&" at the very end
    // stays.
    if (marked[i] == '&' && i + 1 < marked.size()) ++i;
    shown += marked[i];
  }
  return shown;
}

void ShowAsReadOnly(QWidget& widget) {
  QPalette palette = widget.palette();
  // Base is the colour that text fields paint behind their text.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  widget.setPalette(palette);
}

}  // namespace rt::display
