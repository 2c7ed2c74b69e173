#include "runtime/display/qt/qt_text.h"

#include <QPainter>
#include <QTextCursor>

#include "runtime/display/cut_tooltip.h"
#include "runtime/display/qt/cut_mark.h"
#include "runtime/display/qt/typing_limit.h"

namespace rt::display {

QtText::QtText(const ControlDefinition& definition, const QtControlPlace& place)
    : QPlainTextEdit(place.parent), QtControl(definition) {
  setGeometry(place.rect);
  setFont(place.font.font);
  setFocusPolicy(Qt::StrongFocus);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  // Read-only: the text still scrolls, selects and copies, as a display of it does.
  setReadOnly(definition.readOnly);
  if (definition.readOnly) ShowAsReadOnly(*this);
  connect(this, &QPlainTextEdit::textChanged, [this] { Changed(); });
  ShowText();
}

void QtText::ShowText() {
  setting_ = true;
  shown_ = QString::fromStdString(Text());
  setPlainText(shown_);
  // A value set while the user is in the text (a recalled one) is typed on after its end.
  if (hasFocus()) moveCursor(QTextCursor::End);
  setting_ = false;
  reported_ = Text();
}

void QtText::Changed() {
  if (setting_) return;
  // As in an entry: what a screen reader wrote into a read-only text, or one of a window that
  // ignores the user, goes again.
  if (isReadOnly() || !TakesInput()) {
    setting_ = true;
    setPlainText(shown_);
    setting_ = false;
    return;
  }
  const QString now = toPlainText();
  const auto excess = ExcessOfEdit(shown_, now, limit_);
  if (excess) {
    setting_ = true;
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(excess->from));
    cursor.setPosition(static_cast<int>(excess->to), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    setting_ = false;
  }
  shown_ = toPlainText();
}

bool QtText::CtrlTab(bool backward) {
  if (backward || isReadOnly()) return false;
  insertPlainText("\t");
  return true;
}

void QtText::SetCutMark(bool cut) {
  cut_ = cut;
  setToolTip(cut ? QString(kCutTooltip) : QString());
  viewport()->update();
}

std::optional<std::string> QtText::TakeTypedText() {
  std::string now = toPlainText().toStdString();
  if (now == reported_) return std::nullopt;
  reported_ = now;
  return now;
}

void QtText::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (!cut_ || toPlainText().toStdString() != reported_) return;
  QPainter painter(viewport());
  PaintCutMark(painter, viewport()->rect(), palette().color(QPalette::Base),
               palette().color(QPalette::Text), font());
}

}  // namespace rt::display
