/*
 * Wraps a tab control, turning its tab places from 0 into the runtime's selections from 1 and
 * back. It also lends its painted body as a brush, made on first request and kept.
 */
#include "runtime/display/win32/win32_sheet.h"

namespace rt::display {

Win32Sheet::Win32Sheet(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  Create(WC_TABCONTROLW, L"", WS_VISIBLE | (definition.skip ? 0 : WS_TABSTOP));
}

void Win32Sheet::SetSelection(std::int32_t selection) {
  SendMessageW(Window(), TCM_SETCURSEL, static_cast<WPARAM>(selection - 1), 0);
}

LRESULT Win32Sheet::Notify(NMHDR& header) {
  if (header.code != TCN_SELCHANGE) return 0;
  const auto tab = static_cast<std::int32_t>(SendMessageW(Window(), TCM_GETCURSEL, 0, 0));
  Host().TabSelected(Number(), tab + 1);
  return 0;
}

HBRUSH Win32Sheet::Body() {
  if (body_) return body_.get();
  RECT client{};
  GetClientRect(Window(), &client);
  // With no area yet nothing is kept, so a later call tries again.
  if (client.right <= 0 || client.bottom <= 0) return nullptr;
  ScreenContext screen;
  painted_.reset(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
  if (!painted_) return nullptr;
  {
    // The inner block takes the bitmap out of the canvas before the brush is made from it.
    BitmapCanvas canvas(screen.Get(), painted_.get());
    SendMessageW(Window(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
  }
  body_.reset(CreatePatternBrush(painted_.get()));
  return body_.get();
}

}  // namespace rt::display
