#include "runtime/display/qt/qt_entry.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "runtime/display/cut_tooltip.h"
#include "runtime/display/qt/cut_mark.h"
#include "runtime/display/qt/typing_limit.h"

namespace rt::display {

QtEntry::QtEntry(const ControlDefinition& definition, const QtControlPlace& place)
    : QLineEdit(place.parent), QtControl(definition), host_(place.host) {
  setGeometry(place.rect);
  setFont(place.font.font);
  setFocusPolicy(Qt::StrongFocus);
  setReadOnly(definition.readOnly);
  if (definition.readOnly) ShowAsReadOnly(*this);
  // Every change but the program's own: typing, pastes and drops, and the text a screen reader
  // inserts or sets (Qt's accessibility sets it as a program would).
  connect(this, &QLineEdit::textChanged, [this](const QString& now) {
    if (!setting_) Edited(now);
  });
  ShowText();
}

void QtEntry::ShowText() {
  shown_ = QString::fromStdString(Text());
  // A value set while the user is in the entry (a recalled one) is typed on after its end, where
  // setting a line edit's text leaves the cursor.
  setting_ = true;
  setText(shown_);
  setting_ = false;
  reported_ = Text();
}

void QtEntry::Edited(const QString& now) {
  // Qt's accessibility writes into a read-only line edit too, and into one of a window that
  // ignores the user: what a screen reader wrote there goes again.
  if (isReadOnly() || !TakesInput()) {
    setting_ = true;
    setText(shown_);
    setting_ = false;
    return;
  }
  const auto excess = ExcessOfEdit(shown_, now, limit_);
  if (!excess) {
    shown_ = now;
    if (Definition().immediate) host_->TextChanged(Number());
    return;
  }
  QString kept = now;
  kept.remove(excess->from, excess->to - excess->from);
  shown_ = kept;
  setting_ = true;
  setText(kept);
  setting_ = false;
  setCursorPosition(static_cast<int>(excess->from));
  if (Definition().immediate) host_->TextChanged(Number());
}

void QtEntry::SetCutMark(bool cut) {
  cut_ = cut;
  setToolTip(cut ? QString(kCutTooltip) : QString());
  update();
}

std::optional<std::string> QtEntry::TakeTypedText() {
  std::string now = text().toStdString();
  if (now == reported_) return std::nullopt;
  reported_ = now;
  return now;
}

void QtEntry::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  const bool marked = cut_ && text().toStdString() == reported_;
  if (!marked && !Definition().required) return;
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  if (marked) {
    PaintCutMark(painter, inside, palette().color(QPalette::Base), palette().color(QPalette::Text),
                 font());
  }
  if (Definition().required) {
    // A small triangle in the corner: seen when looked for, quiet otherwise.
    const int size = std::max(4, height() / 4);
    const QPoint corner(inside.right(), inside.top());
    const QPoint triangle[] = {corner - QPoint(size, 0), corner, corner + QPoint(0, size)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(139, 0, 0));
    painter.drawPolygon(triangle, 3);
  }
}

}  // namespace rt::display
