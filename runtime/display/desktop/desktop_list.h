#pragma once
// A list: rows of text, one of them selectable, columns apart at '\t', with a line of column
// headings above the rows when the list's text holds any. Columns are as wide as their widest
// text; the last takes the rest. Choosing a row (click, arrow keys) is reported at once.

#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopList final : public Fl_Group, public DesktopControl {
 public:
  DesktopList(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  void Focus() override;
  void SetRows(const std::vector<std::string>& rows) override;
  void Select(std::int32_t selection) override;

  int handle(int event) override;

 private:
  class Headings final : public Fl_Widget {
   public:
    Headings(int x, int y, int w, int h, const DesktopList& list)
        : Fl_Widget(x, y, w, h), list_(list) {}
    void draw() override;

   private:
    const DesktopList& list_;
  };

  // The rows; Down or Up with no row selected selects the first, as users of other systems expect.
  class Rows final : public Fl_Hold_Browser {
   public:
    using Fl_Hold_Browser::Fl_Hold_Browser;
    int handle(int event) override;
  };

  static void Chosen(Fl_Widget* widget, void* data);
  void ShowText() override;
  void Layout();

  ControlHost* host_ = nullptr;
  DialogFont font_;
  std::vector<std::string> headings_;
  std::vector<std::string> rows_;
  std::vector<int> widths_;  // FLTK's column widths: one per column but the last, then 0
  Headings headingsLine_;
  Rows browser_;
};

}  // namespace rt::display
