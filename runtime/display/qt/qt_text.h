#pragma once
// A multi-line text editor with scroll bars, its lines wrapped at its width. Tab leaves it as it
// leaves any control (Ctrl+Tab types a tab); what was typed is taken as an entry's is, and
// typing stops at its limit as an entry's does; one that shows a value cut to fit has an
// ellipsis at the end of its text area.

#include <QPlainTextEdit>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtText final : public QPlainTextEdit, public QtControl {
 public:
  QtText(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  bool CtrlTab(bool backward) override;
  void SetLimit(std::int32_t bytes) override { limit_ = bytes; }
  void SetCutMark(bool cut) override;
  std::optional<std::string> TakeTypedText() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowText() override;
  void Changed();

  QString shown_;  // the text after the last change that was kept
  std::string reported_;
  std::int32_t limit_ = 0;
  bool cut_ = false;
  bool setting_ = false;  // the program, not the user, changes the text
};

}  // namespace rt::display
