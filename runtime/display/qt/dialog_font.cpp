#include "runtime/display/qt/dialog_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace rt::display {
namespace {

constexpr const char* kDefaultFamily = "MS Sans Serif";
constexpr std::int32_t kDefaultPoints = 8;

// Points to pixels at the screen's logical resolution (the X resource Xft.dpi, else 96), rounded
// to whole pixels as the desktop display rounds them, so that both lay a window out alike.
int PixelsOf(std::int32_t points) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(std::lround(points * dpi / 72));
}

}  // namespace

std::int32_t QtDialogFont::X(std::int32_t units) const {
  return static_cast<std::int32_t>(std::lround(units * charWidth / 4.0));
}
std::int32_t QtDialogFont::Y(std::int32_t units) const {
  return static_cast<std::int32_t>(std::lround(units * charHeight / 8.0));
}

QtDialogFont ChooseQtDialogFont(const std::string& family, std::int32_t points) {
  const QString asked = QString::fromStdString(family.empty() ? kDefaultFamily : family);
  QtDialogFont chosen;
  if (QFontDatabase::hasFamily(asked)) {
    chosen.font = QFont(asked);
  } else {
    // What the system would give for the family tells whether it is a fixed-pitch one.
    const bool fixed = QFontInfo(QFont(asked)).fixedPitch();
    chosen.font =
        QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    if (!fixed) chosen.font.setFamily("sans-serif");
  }
  chosen.font.setPixelSize(PixelsOf(points > 0 ? points : kDefaultPoints));
  const QFontMetrics metrics(chosen.font);
  // The classic average: the width of the 52 letters, halved per pair and rounded.
  const int letters =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  chosen.charWidth = (letters / 26 + 1) / 2;
  chosen.charHeight = metrics.height();
  return chosen;
}

}  // namespace rt::display
