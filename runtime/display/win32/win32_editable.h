#pragma once
// What entries and multi-line texts share (EDIT controls): the text the runtime knows, the Type
// report when the user leaves the control with other text, or presses a button or closes the
// window after changing it, and the text limit. The limit counts the runtime's UTF-8 bytes, where
// the control's own (EM_LIMITTEXT) counts UTF-16 units: typed characters that would not fit are
// not taken, and a paste is cut at the last character that fits; a read-only one takes no typing,
// and a text set while the control has the focus leaves the caret after it. A required one is
// tinted, a quiet mark that it must be filled; one that shows a value cut to fit has an ellipsis
// painted at the end of its last line while its text is the one the runtime set.

#include <optional>
#include <string>

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Editable : public Win32Control {
 public:
  bool TakesFocus() const override { return true; }
  void SetText(const std::string& text) override;
  void SetTextLimit(std::int32_t bytes) override { limit_ = bytes; }
  void SetCutMark(bool cut) override;
  void ReportTyping() override;
  // An `immediate` one reports each change of its text (EN_CHANGE).
  void Command(int notification) override;
  HBRUSH EditBackground(HDC dc) override;

 protected:
  // Made empty: the kind's constructor sets the definition's text, as its Shown gives it.
  Win32Editable(const ControlDefinition& definition, const ControlSetting& setting, DWORD style);

  // The runtime's text as the control shows it, and back.
  virtual std::wstring Shown(const std::string& text) const;
  virtual std::string Typed(const std::wstring& shown) const;

  std::optional<LRESULT> Message(UINT message, WPARAM w, LPARAM l) override;

 private:
  std::wstring ShownText() const;
  // The bytes the runtime's text has room for, besides what stays of it when the selection is
  // replaced.
  std::int32_t Room() const;
  // True when the typed character is taken; a pair of surrogates is taken or left whole.
  bool TakesCharacter(wchar_t c);
  void Paste();
  void PaintCutMark();

  std::string known_;  // the text as the runtime last set or heard it
  std::int32_t limit_ = 0;
  bool leftLowSurrogate_ = false;  // the high half of a pair was not taken: nor is the low half
  bool cut_ = false;
  UniqueBrush requiredTint_;
};

}  // namespace rt::display
