#pragma once
// A sheet: a strip of tab captions over a framed page. The selected tab's controls show on the
// page; a click on a caption, Left and Right while the sheet has the focus, Ctrl+Tab and
// Ctrl+Shift+Tab inside it, or Alt with a caption's letter (the window does that) select another
// tab, and the sheet reports it. The caption strip takes the focus for the sheet.

#include <QFrame>
#include <QTabBar>

#include <vector>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtTab;

class QtSheet final : public QWidget, public QtControl {
 public:
  QtSheet(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  QWidget* Holder() override { return this; }
  void Adopt(QtControl& child) override;
  bool TakesFocus() const override { return true; }
  void Name(const QString& name) override {
    setAccessibleName(name);
    strip_.setAccessibleName(name);
  }
  void Select(std::int32_t selection) override;
  void Choose(std::int32_t tab) override;
  bool CtrlTab(bool backward) override;

 private:
  void ShowText() override {}  // a sheet's captions are its tabs'
  void ShowCaptions();
  void UserSelects(std::int32_t selection);
  void ShowPage();

  ControlHost* host_ = nullptr;
  QTabBar strip_;
  QFrame page_;
  std::vector<QtTab*> tabs_;   // in control order; the window owns them
  std::int32_t selected_ = 0;  // from 1; 0 = none
  bool selecting_ = false;     // the program, not the user, changes the tab
};

}  // namespace rt::display
