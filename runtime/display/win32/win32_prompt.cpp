/*
 * Makes a static label, hands its caption to SetLetter and, when its letter is pressed, asks the
 * host to move the focus.
 */
#include "runtime/display/win32/win32_prompt.h"

#include "runtime/display/win32/wide_text.h"

namespace rt::display {

Win32Prompt::Win32Prompt(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  const std::wstring text = Widen(definition.text);
  Create(L"STATIC", text, WS_VISIBLE | SS_LEFT);
  SetLetter(text);
}

void Win32Prompt::LetterPressed() {
  Host().FocusAfter(Number());
}

}  // namespace rt::display
