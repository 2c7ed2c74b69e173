#pragma once
// A sheet: a strip of tab captions over a framed page. The selected tab's controls show on the
// page; a click on a caption, Left and Right while the sheet has the focus, Ctrl+Tab and
// Ctrl+Shift+Tab inside it, or Alt with a caption's letter (the window does that) select another
// tab, and the sheet reports it.

#include <FL/Fl_Group.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopSheet final : public Fl_Group, public DesktopControl {
 public:
  DesktopSheet(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  Fl_Group* Holder() override { return this; }
  void Adopt(DesktopControl& child) override;
  bool TakesFocus() const override { return true; }
  void Select(std::int32_t selection) override;
  void Choose(std::int32_t tab) override;

  int handle(int event) override;
  void draw() override;

 private:
  void ShowText() override {}  // a sheet's captions are its tabs'
  int StripHeight() const;
  // The strip's part for each tab, left to right.
  std::vector<std::pair<int, int>> CaptionSpans() const;
  void UserSelects(std::int32_t selection);

  ControlHost* host_ = nullptr;
  DialogFont font_;
  std::vector<DesktopControl*> tabs_;  // in control order; the window owns them
  std::int32_t selected_ = 0;          // from 1; 0 = none
};

}  // namespace rt::display
