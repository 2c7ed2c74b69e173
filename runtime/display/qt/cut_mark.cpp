/*
 * Covers the end of a line of text with a filled box and draws an ellipsis in it.
 */
#include "runtime/display/qt/cut_mark.h"

#include <QFontMetrics>
#include <QPainter>

namespace rt::display {

void PaintCutMark(QPainter& painter, const QRect& area, const QColor& background,
                  const QColor& text, const QFont& font) {
  static const QString kEllipsis(QChar(0x2026));
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(kEllipsis) + 4;
  // right() is the last pixel inside the area, hence the + 1: with right() 99 and a width of 14
  // the mark spans 86 to 99.
  const QRect mark(area.right() + 1 - width, area.bottom() + 1 - metrics.height(), width,
                   metrics.height());
  painter.fillRect(mark, background);
  painter.setPen(text);
  painter.setFont(font);
  painter.drawText(mark.left() + 2, mark.bottom() + 1 - metrics.descent(), kEllipsis);
}

}  // namespace rt::display
