#pragma once
// One tab of a sheet: the page of controls that shows while the tab is selected. Its caption is
// the sheet's to show.

#include <QWidget>

#include <functional>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtTab final : public QWidget, public QtControl {
 public:
  QtTab(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  QWidget* Holder() override { return this; }
  // Told by the sheet that takes it: the sheet shows its caption from then on.
  void ShowCaptionIn(std::function<void()> show) { showCaption_ = std::move(show); }

 private:
  void ShowText() override {
    if (showCaption_) showCaption_();
  }

  std::function<void()> showCaption_;
};

}  // namespace rt::display
