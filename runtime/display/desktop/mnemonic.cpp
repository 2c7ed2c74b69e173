#include "runtime/display/desktop/mnemonic.h"

#include <cctype>

namespace rt::display {

char MarkedLetter(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

std::string LabelOf(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '@') shown += c;
    shown += c;
  }
  return shown;
}

}  // namespace rt::display
