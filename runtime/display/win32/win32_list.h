#pragma once
// A list (a report-style list view): rows of '\t'-separated columns, one row selectable. The
// list's text, when set, holds its column headings the same way; without it there is no heading
// bar. The user's choice of another row is reported as a new selection, from 1.

#include <string>
#include <vector>

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32List final : public Win32Control {
 public:
  Win32List(const ControlDefinition& definition, const ControlSetting& setting);

  bool TakesFocus() const override { return true; }
  void SetText(const std::string& text) override;
  void SetRows(const std::vector<std::string>& rows) override;
  void SetSelection(std::int32_t selection) override;
  LRESULT Notify(NMHDR& header) override;

 private:
  void Lay();  // columns for the headings and rows, each as wide as its widest text
  int TextWidth(const std::wstring& text) const;
  LRESULT Drawn(NMLVCUSTOMDRAW& draw);

  std::vector<std::wstring> headings_;
  std::vector<std::vector<std::wstring>> rows_;
  std::int32_t selection_ = 0;  // the selected row as the runtime last knew it, from 1
  bool selecting_ = false;      // the runtime's own selection is under way: nothing to report
};

}  // namespace rt::display
