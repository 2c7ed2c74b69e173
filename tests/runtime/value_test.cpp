// A value's text read as a number.

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/core/value.h"

namespace {

// Runs a table of texts through Value::Number: leading blanks and a sign are accepted, digits are
// read up to the first other character, and a text without digits gives 0. Numbers beyond either
// 64-bit limit stop at that limit instead of wrapping, while a long run of leading zeros does not
// count as overflow.
TEST(ValueTest, NumberReadsTheLeadingDecimalNumberAndSaturates) {
  const struct {
    const char* name;
    const char* text;
    std::int64_t number;
  } cases[] = {
      // name                          text                      number
      {"none", "", 0},
      {"no digits", "abc", 0},
      {"a sign alone", "-", 0},
      {"blanks and a sign", " \t-42", -42},
      {"text after the digits", "12ab3", 12},
      {"the largest", "9223372036854775807", INT64_MAX},
      {"the smallest", "-9223372036854775808", INT64_MIN},
      {"one past the largest", "9223372036854775808", INT64_MAX},
      {"one past the smallest", "-9223372036854775809", INT64_MIN},
      {"twenty digits", "12345678901234567890", INT64_MAX},
      {"many digits, then more", "-99999999999999999999999x1", INT64_MIN},
      {"leading zeros", "000000000000000000000000007", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::Value(c.text).Number(), c.number) << c.name;
  }
}

}  // namespace
