// A minimal Qt 6 program for the tests of the Wayland and accessibility tools, independent of
// kavrin's own displays: a form of two labelled entries and a button. "Outline" outlines the
// window with an ellipse from our region calls, as a shaped window shows on Wayland: the window
// is translucent, paints only inside its outline, and takes input only there.

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QWidget>

#include "winapi/winapi.h"

namespace {

class Form : public QWidget {
 public:
  Form() {
    setWindowTitle("Form");
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QFormLayout(this);
    layout->addRow("&Name:", new QLineEdit("Ana"));
    layout->addRow("&City:", new QLineEdit("Zagreb"));
    auto* outline = new QPushButton("&Outline");
    layout->addRow(outline);
    connect(outline, &QPushButton::clicked, this, &Form::OutlineWithEllipse);
    resize(300, 200);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setClipRegion(outline_.value_or(QRegion(rect())));
    painter.fillRect(rect(), palette().window());
  }

 private:
  void OutlineWithEllipse() {
    HRGN ellipse = CreateEllipticRgn(0, 0, width(), height());
    QRegion region;
    for (const rt::Rect& r : winapi::RegionPixels(ellipse).value_or(rt::Region{}).rects) {
      region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    DeleteObject(ellipse);
    outline_ = region;
    // Children paint only inside the outline; the window clears the rest in its repaint, and
    // only then takes its mask, which limits input and any later repaint.
    for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      child->setMask(region.translated(-child->pos()));
    }
    repaint();
    setMask(region);
  }

  std::optional<QRegion> outline_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Form form;
  form.show();
  return application.exec();
}
