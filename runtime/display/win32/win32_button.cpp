/*
 * Wraps a system push button whose face, arrow or text, is chosen at construction. Clicks arrive
 * through Command and the Alt letter through LetterPressed, and both end in the host's Pressed.
 */
#include "runtime/display/win32/win32_button.h"

#include "runtime/display/win32/arrow_glyph.h"
#include "runtime/display/win32/wide_text.h"

namespace rt::display {

Win32Button::Win32Button(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  // An arrow as wide as a letter and a half.
  if (!definition.icon.empty()) glyph_ = DrawArrowGlyph(definition.icon, Font().charWidth * 3 / 2);
  const std::wstring text = Widen(definition.text);
  // BS_BITMAP depends on glyph_, so the arrow must be drawn before this.
  Create(
      L"BUTTON", text,
      WS_VISIBLE | BS_PUSHBUTTON | (glyph_ ? BS_BITMAP : 0) | (definition.skip ? 0 : WS_TABSTOP));
  // Create does not set the letter, and an arrow button needs its own too.
  SetLetter(text);
  if (glyph_ && Window() != nullptr) {
    SendMessageW(Window(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph_.get()));
  }
}

void Win32Button::LetterPressed() {
  Host().Pressed(Number());
}

void Win32Button::SetDefault(bool isDefault) {
  const LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
  if (((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) == isDefault) return;
  // The rest of the style (the arrow's BS_BITMAP) stays as it is.
  const LONG_PTR type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // BM_SETSTYLE takes the button styles, which are the low word; the mask drops the WS_ bits above
  // them.
  SendMessageW(Window(), BM_SETSTYLE, static_cast<WPARAM>((style & ~BS_TYPEMASK) | type) & 0xFFFF,
               TRUE);
}

void Win32Button::Command(int notification) {
  if (notification == BN_CLICKED) Host().Pressed(Number());
}

}  // namespace rt::display
