#include "runtime/display/win32/fallback_text.h"

// After the system's header, which it needs.
#include <usp10.h>

namespace rt::display {
namespace {

// Uniscribe's analysis of a line of text in the context's font, with the fonts it falls back on.
class Analysis {
 public:
  Analysis(HDC dc, const std::wstring& text) {
    if (text.empty()) return;
    const int length = static_cast<int>(text.size());
    // The glyph buffer Uniscribe's documentation asks for: one and a half per character, and 16.
    const int glyphs = length * 3 / 2 + 16;
    if (FAILED(ScriptStringAnalyse(dc, text.c_str(), length, glyphs, -1, SSA_GLYPHS | SSA_FALLBACK,
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, &analysis_))) {
      analysis_ = nullptr;
    }
  }
  ~Analysis() {
    if (analysis_ != nullptr) ScriptStringFree(&analysis_);
  }
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;

  SCRIPT_STRING_ANALYSIS get() const { return analysis_; }

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace

void DrawFallbackText(HDC dc, const std::wstring& text, int left, const RECT& place) {
  const Analysis analysis(dc, text);
  if (analysis.get() == nullptr) return;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int top = place.top + (place.bottom - place.top - metrics.tmHeight) / 2;
  ScriptStringOut(analysis.get(), left, top, ETO_CLIPPED, &place, 0, 0, FALSE);
}

int FallbackTextWidth(HDC dc, const std::wstring& text) {
  const Analysis analysis(dc, text);
  if (analysis.get() == nullptr) return 0;
  const SIZE* size = ScriptString_pSize(analysis.get());
  return size == nullptr ? 0 : static_cast<int>(size->cx);
}

}  // namespace rt::display
