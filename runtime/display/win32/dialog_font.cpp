#include "runtime/display/win32/dialog_font.h"

#include "runtime/display/win32/wide_text.h"

namespace rt::display {
namespace {

constexpr const char* kDefaultFamily = "MS Sans Serif";
constexpr std::int32_t kDefaultPoints = 8;

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

// True when the system lists a face of exactly this family; creating a font would always
// succeed with a substitute, so a listing is the honest question.
bool SystemHasFamily(HDC dc, const std::wstring& family) {
  if (family.size() >= LF_FACESIZE) return false;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  family.copy(wanted.lfFaceName, family.size());
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The face the system shows its message boxes in: its sans-serif face.
std::wstring SystemFace() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
  return metrics.lfMessageFont.lfFaceName;
}

}  // namespace

std::int32_t DialogFont::X(std::int32_t units) const {
  return MulDiv(units, charWidth, 4);
}
std::int32_t DialogFont::Y(std::int32_t units) const {
  return MulDiv(units, charHeight, 8);
}

DialogFont ChooseDialogFont(const std::string& family, std::int32_t points) {
  ScreenContext screen;
  std::wstring face = Widen(family.empty() ? kDefaultFamily : family);
  if (!SystemHasFamily(screen.Get(), face)) face = SystemFace();
  const int height =
      -MulDiv(points > 0 ? points : kDefaultPoints, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);

  DialogFont chosen;
  chosen.font.reset(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, face.c_str()));
  if (!chosen.font) chosen.font.reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));

  const HGDIOBJ before = SelectObject(screen.Get(), chosen.font.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.Get(), &metrics);
  // The classic average: the width of the 52 letters, halved per pair and rounded.
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{};
  GetTextExtentPoint32W(screen.Get(), kLetters, 52, &letters);
  SelectObject(screen.Get(), before);
  chosen.charWidth = (letters.cx / 26 + 1) / 2;
  chosen.charHeight = metrics.tmHeight;
  if (chosen.charWidth <= 0) chosen.charWidth = metrics.tmAveCharWidth;
  return chosen;
}

}  // namespace rt::display
