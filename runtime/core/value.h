#pragma once
// A value as the runtime hands properties and file state around: a text that reads as a number
// the way the runtime converts numbers.

#include <cstdint>
#include <string>

namespace rt {

class Value {
 public:
  Value() = default;
  Value(std::string text) : text_(std::move(text)) {}  // NOLINT: values convert from texts
  Value(std::int64_t number) : text_(std::to_string(number)) {}  // NOLINT

  const std::string& Text() const { return text_; }
  // The leading decimal number of the text (after blanks, with a sign), 0 when there is none; a
  // number beyond the range saturates at the nearest limit.
  std::int64_t Number() const;
  bool IsSet() const { return Number() != 0; }

 private:
  std::string text_;
};

}  // namespace rt
