#pragma once
// A multi-line text (EDIT, ES_MULTILINE): Enter starts a new line. The runtime's lines end in
// "\n"; the control's end in "\r\n".

#include "runtime/display/win32/win32_editable.h"

namespace rt::display {

class Win32Text final : public Win32Editable {
 public:
  Win32Text(const ControlDefinition& definition, const ControlSetting& setting);

 protected:
  std::wstring Shown(const std::string& text) const override;
  std::string Typed(const std::wstring& shown) const override;
};

}  // namespace rt::display
