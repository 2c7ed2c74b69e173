#pragma once
// The mark of an entry or text that shows a value cut to fit its field (the file holds it whole):
// an ellipsis at the end of the control's text area, on the control's own background, so that the
// text looks as if it went on. It is drawn while the text is still the one the runtime set; the
// tooltip says what it means (runtime/display/cut_tooltip.h).

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

namespace rt::display {

// Draws the mark at the right end of the text line that ends at the bottom of `area`.
void PaintCutMark(QPainter& painter, const QRect& area, const QColor& background,
                  const QColor& text, const QFont& font);

}  // namespace rt::display
