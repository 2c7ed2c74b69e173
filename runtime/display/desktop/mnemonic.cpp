/*
 * Copies byte by byte: "a@b" becomes "a@@b", and "&" stays.
 */
#include "runtime/display/desktop/mnemonic.h"

namespace rt::display {

std::string LabelOf(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '@') shown += c;
    shown += c;
  }
  return shown;
}

}  // namespace rt::display
