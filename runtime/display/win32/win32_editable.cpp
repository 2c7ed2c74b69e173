/*
 * Keeps an EDIT control and the runtime's copy of its text in step. SetText stores the runtime's
 * text in known_ and shows it through Shown; ReportTyping reads the control back through Typed and
 * reports it only when it differs from known_. With a positive limit, Message takes WM_CHAR and
 * WM_PASTE ahead of the control and measures them against Room.
 */
#include "runtime/display/win32/win32_editable.h"

#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

constexpr COLORREF kRequiredTint = RGB(255, 248, 220);

}  // namespace

Win32Editable::Win32Editable(const ControlDefinition& definition, const ControlSetting& setting,
                             DWORD style)
    : Win32Control(definition, setting) {
  const bool inTabOrder = !definition.skip;
  if (definition.readOnly) style |= ES_READONLY;
  Create(L"EDIT", L"", WS_VISIBLE | style | (inTabOrder ? WS_TABSTOP : 0), WS_EX_CLIENTEDGE);
  // Without this brush EditBackground answers null, meaning no tint.
  if (definition.required) requiredTint_.reset(CreateSolidBrush(kRequiredTint));
}

void Win32Editable::SetText(const std::string& text) {
  // Set before the control changes: an EN_CHANGE sent from within SetWindowTextW then finds
  // nothing new to report.
  known_ = text;
  if (Window() == nullptr) return;
  const std::wstring shown = Shown(text);
  SetWindowTextW(Window(), shown.c_str());
  // A value set while the user is in the control (a recalled one) is typed on after its end; the
  // system would put the caret before its first character.
  if (GetFocus() == Window()) {
    const auto end = static_cast<WPARAM>(shown.size());
    SendMessageW(Window(), EM_SETSEL, end, static_cast<LPARAM>(end));
  }
}

std::wstring Win32Editable::ShownText() const {
  const int length = GetWindowTextLengthW(Window());
  // One unit more for the null that GetWindowTextW writes; the resize then keeps only what was
  // copied.
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(Window(), shown.data(), length + 1)));
  return shown;
}

void Win32Editable::ReportTyping() {
  if (Window() == nullptr) return;
  std::string typed = Typed(ShownText());
  if (typed == known_) return;
  // Updated ahead of Report, so a further call finds no difference, and copied before typed is
  // moved away.
  known_ = typed;
  Host().Report({.kind = Input::Kind::Type, .control = Number(), .text = std::move(typed)});
}

void Win32Editable::Command(int notification) {
  if (notification == EN_CHANGE && Definition().immediate) ReportTyping();
}

// With a limit of 10 and "cd" selected in "abcdef", 4 bytes stay and 6 are free. A text already
// over the limit gives 0, never a negative number.
std::int32_t Win32Editable::Room() const {
  std::wstring shown = ShownText();
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  if (start <= end && end <= shown.size()) shown.erase(start, end - start);
  const auto kept = static_cast<std::int32_t>(Typed(shown).size());
  return kept < limit_ ? limit_ - kept : 0;
}

bool Win32Editable::TakesCharacter(wchar_t c) {
  // The low half comes as a WM_CHAR of its own, and its bytes were counted with the high half, so
  // it only follows that decision.
  if (IS_LOW_SURROGATE(c)) {
    const bool left = leftLowSurrogate_;
    leftLowSurrogate_ = false;
    return !left;
  }
  leftLowSurrogate_ = false;
  // What the character adds to the runtime's text: Enter (in a text that takes it) its "\n", a
  // high surrogate the four bytes of its pair; other control characters are the control's
  // commands (Backspace, Ctrl+V...) and add nothing.
  std::int32_t bytes = 0;
  if (c == L'\r') {
    bytes = 1;
  } else if (IS_HIGH_SURROGATE(c)) {
    bytes = 4;
  } else if (c >= L' ') {
    // Measured in UTF-8: "e" costs 1 byte, "é" 2 and "€" 3.
    bytes = static_cast<std::int32_t>(Typed(std::wstring(1, c)).size());
  }
  // Commands that add nothing pass even when the text is full, so Backspace still works there.
  if (bytes == 0 || bytes <= Room()) return true;
  leftLowSurrogate_ = IS_HIGH_SURROGATE(c);
  return false;
}

void Win32Editable::Paste() {
  std::wstring pasted;
  if (OpenClipboard(Window())) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        // Copied while locked, since the data belongs to the clipboard.
        pasted = text;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  const std::string fits(FitTyped(Typed(pasted), Room()));
  SendMessageW(Window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Shown(fits).c_str()));
}

void Win32Editable::SetCutMark(bool cut) {
  cut_ = cut;
  // The mark lies over the control's own drawing, so only a repaint removes it.
  if (Window() != nullptr) InvalidateRect(Window(), nullptr, TRUE);
}

void Win32Editable::PaintCutMark() {
  if (Typed(ShownText()) != known_) return;  // changed by the user: the typed value is written
  HDC dc = GetDC(Window());
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0));
  HGDIOBJ before = SelectObject(dc, font);
  static constexpr wchar_t kEllipsis[] = L"\x2026";
  SIZE size{};
  GetTextExtentPoint32W(dc, kEllipsis, 1, &size);
  RECT client{};
  GetClientRect(Window(), &client);
  // In a client area of 100 by 20, an ellipsis of 12 by 13 gets the box from (84, 6) to the bottom
  // right corner.
  RECT mark{client.right - size.cx - 4, client.bottom - size.cy - 1, client.right, client.bottom};
  if (mark.top < client.top) mark.top = client.top;
  HBRUSH background = EditBackground(dc);
  FillRect(dc, &mark, background != nullptr ? background : GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  // Set after EditBackground, which may change the colours of dc.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, kEllipsis, 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, before);
  ReleaseDC(Window(), dc);
}

std::optional<LRESULT> Win32Editable::Message(UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT && cut_) {
    // The control paints first, or its text would cover the mark. This comes before the limit
    // test, so controls without a limit get the mark too.
    const LRESULT painted = DefSubclassProc(Window(), message, w, l);
    PaintCutMark();
    return painted;
  }
  if (limit_ <= 0) return std::nullopt;
  switch (message) {
    case WM_CHAR:
      if (TakesCharacter(static_cast<wchar_t>(w))) return std::nullopt;
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    default:
      return std::nullopt;
  }
}

HBRUSH Win32Editable::EditBackground(HDC dc) {
  // Read-only: the system's read-only look, whichever colour message the control sends.
  if (Definition().readOnly) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  if (!requiredTint_) return nullptr;
  // Colours the background behind the letters to match the brush, which stays owned by
  // requiredTint_.
  SetBkColor(dc, kRequiredTint);
  return requiredTint_.get();
}

std::wstring Win32Editable::Shown(const std::string& text) const {
  return Widen(text);
}

std::string Win32Editable::Typed(const std::wstring& shown) const {
  return Narrow(shown);
}

}  // namespace rt::display
