#pragma once
// The "&" marks in control texts, as every display reads them: "&x" underlines x, the letter that
// Alt goes with; "&&" is one "&". Narrow texts are the desktop's, wide ones Win32's.

#include <cctype>
#include <cwctype>
#include <string_view>

namespace rt::display {

// The lower-case letter after the first lone "&", 0 = none.
template <typename Char>
Char MarkedLetter(std::basic_string_view<Char> text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != Char('&')) continue;
    if (text[i + 1] == Char('&')) {
      ++i;
      continue;
    }
    if constexpr (sizeof(Char) == 1) {
      return static_cast<Char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    } else {
      return static_cast<Char>(std::towlower(static_cast<std::wint_t>(text[i + 1])));
    }
  }
  return 0;
}

inline char MarkedLetter(const std::string& text) {
  return MarkedLetter(std::string_view(text));
}
inline wchar_t MarkedLetter(const std::wstring& text) {
  return MarkedLetter(std::wstring_view(text));
}

}  // namespace rt::display
