#pragma once
// A multi-line text editor with scroll bars, its lines wrapped at its width. Tab leaves it as it
// leaves any control (Ctrl+Tab types a tab); what was typed is taken as an entry's is, and
// typing stops at its limit as an entry's does; a read-only one scrolls, selects and copies but
// takes no typing; one that shows a value cut to fit has an ellipsis at the end of its text area.

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

// The buffer as a base of its own, so that it is made before the editor and outlives it.
struct TextBufferHolder {
  Fl_Text_Buffer buffer;
};

class DesktopText final : private TextBufferHolder, public Fl_Text_Editor, public DesktopControl {
 public:
  DesktopText(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  void SetLimit(std::int32_t bytes) override { limit_ = bytes; }
  void SetCutMark(bool cut) override;
  std::optional<std::string> TakeTypedText() override;

  int handle(int event) override;
  void draw() override;

 private:
  void ShowText() override;
  std::string Value() const;
  // Inserts `text` over the selection, or at the cursor.
  void Insert(std::string_view text);

  std::string reported_;
  std::int32_t limit_ = 0;
  bool cut_ = false;
};

}  // namespace rt::display
