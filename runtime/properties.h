#pragma once
// Window and control properties. Target 0 is the current window, any other number one of its
// controls. Values are texts; Value::Number reads one as the runtime converts numbers.

#include <cstdint>
#include <string>

namespace rt {

class Value {
 public:
  Value() = default;
  Value(std::string text) : text_(std::move(text)) {}  // NOLINT: values convert from texts
  Value(std::int64_t number) : text_(std::to_string(number)) {}  // NOLINT

  const std::string& Text() const { return text_; }
  // The leading decimal number of the text (after blanks, with a sign), 0 when there is none.
  std::int64_t Number() const;
  bool IsSet() const { return Number() != 0; }

 private:
  std::string text_;
};

Value GetProperty(std::int32_t target, std::int32_t property, std::int32_t index = 0);
void SetProperty(std::int32_t target, std::int32_t property, std::int32_t index, Value value);

}  // namespace rt
