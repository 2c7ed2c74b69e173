/*
 * Reads a value's text as a decimal number in one pass: blanks, one optional sign, then digits up
 * to the first other character, so "12.7" gives 12 and "abc" gives 0.
 */
#include "runtime/core/value.h"

#include <cctype>
#include <cstdint>

namespace rt {

std::int64_t Value::Number() const {
  std::size_t i = 0;
  while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
  bool negative = false;
  if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) negative = text_[i++] == '-';
  // The magnitude is gathered unsigned, so that the most negative number is reached too.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(INT64_MAX) + (negative ? std::uint64_t{1} : std::uint64_t{0});
  std::uint64_t magnitude = 0;
  for (; i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i])); ++i) {
    const auto digit = static_cast<std::uint64_t>(text_[i] - '0');
    // Tested before multiplying, so the magnitude never passes the limit: at 922337203685477580 a
    // next digit of 7 still fits the positive limit, while 8 saturates.
    if (magnitude > (limit - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
    magnitude = magnitude * 10 + digit;
  }
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace rt
