#include "runtime/core/value.h"

#include <cctype>
#include <cstdint>

namespace rt {

std::int64_t Value::Number() const {
  std::size_t i = 0;
  while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
  bool negative = false;
  if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) negative = text_[i++] == '-';
  std::int64_t number = 0;
  for (; i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i])); ++i) {
    if (number > (INT64_MAX - 9) / 10) break;  // saturate rather than overflow
    number = number * 10 + (text_[i] - '0');
  }
  return negative ? -number : number;
}

}  // namespace rt
