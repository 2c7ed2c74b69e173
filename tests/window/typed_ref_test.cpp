// The runtime's converting assignment between typed references.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "runtime/core/typed_ref.h"

namespace {

// Every variable a row may read or write, so that rows name them by type.
struct Vars {
  std::uint8_t byte = 0;
  std::int16_t shortValue = 0;
  std::uint16_t ushort = 0;
  std::int32_t longValue = 0;
  std::uint32_t ulong = 0;
  float sreal = 0;
  double real = 0;
  // Fixed text carries no terminator, so its eight characters are read by size and padding blanks
  // count as content.
  char text[8] = {};
  char ctext[6] = {};
};

// The returned reference points into v, so v has to outlive it. A code without a member here gives
// an empty reference.
rt::TypedRef Ref(Vars& v, rt::TypeCode type) {
  switch (type) {
    case rt::TypeByte:
      return rt::RefOf(v.byte);
    case rt::TypeShort:
      return rt::RefOf(v.shortValue);
    case rt::TypeUShort:
      return rt::RefOf(v.ushort);
    case rt::TypeLong:
      return rt::RefOf(v.longValue);
    case rt::TypeULong:
      return rt::RefOf(v.ulong);
    case rt::TypeSReal:
      return rt::RefOf(v.sreal);
    case rt::TypeReal:
      return rt::RefOf(v.real);
    case rt::TypeString:
      return rt::RefOf(v.text);
    case rt::TypeCString:
      return rt::CStringRef(v.ctext, sizeof v.ctext);
    default:
      return {};
  }
}

// The target read back as text: fixed texts whole, numbers in decimal.
std::string Show(Vars& v, rt::TypeCode type) {
  // Both texts come back at full size, so blanks, zero bytes and leftover fill all take part in
  // the comparison.
  if (type == rt::TypeString) return std::string(v.text, sizeof v.text);
  if (type == rt::TypeCString) return std::string(v.ctext, sizeof v.ctext);
  char shown[24];
  rt::Assign(rt::RefOf(shown), Ref(v, type));
  std::string text(shown, sizeof shown);
  // For all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

struct Row {
  const char* name;
  rt::TypeCode from;
  std::function<void(Vars&)> set;
  rt::TypeCode to;
  std::string expected;
  // Handed to Assign as its third argument: with 2, the real 2.5 becomes "2.50" instead of "2.5".
  std::uint32_t detail = 0;
};

class AssignTest : public ::testing::TestWithParam<Row> {};

TEST_P(AssignTest, ConvertsToTheTargetsType) {
  const Row& row = GetParam();
  Vars v;
  // The '#' fill exposes bytes that Assign leaves unwritten: without padding, -42 would read back
  // as "-42#####". It has to come before set, which may place the source text in these same
  // members.
  std::memset(v.text, '#', sizeof v.text);
  std::memset(v.ctext, '#', sizeof v.ctext);
  row.set(v);
  rt::Assign(Ref(v, row.to), Ref(v, row.from), row.detail);
  EXPECT_EQ(Show(v, row.to), row.expected);
}

using T = rt::TypeCode;
void Text(Vars& v, const char* s) {
  // Copies eight bytes whatever the length of s, so the rows spell out all eight characters,
  // blanks included. A much shorter literal would be read past its end.
  std::memcpy(v.text, s, sizeof v.text);
}

// Narrowing to a byte keeps 300 - 256 = 44, and -1 seen as sixteen unsigned bits is 65535, while
// 1e300 stops at the largest unsigned value. The expected C strings are built with an explicit
// length of 6, because construction from a bare pointer would stop at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Rows, AssignTest,
    ::testing::Values(
        Row{"LongToText", T::TypeLong, [](Vars& v) { v.longValue = -42; }, T::TypeString,
            "-42     "},
        Row{"LongToShortText", T::TypeLong, [](Vars& v) { v.longValue = 123456789; },
            T::TypeCString, std::string("12345\0", 6)},
        Row{"RealToText", T::TypeReal, [](Vars& v) { v.real = 2.5; }, T::TypeString, "2.5     "},
        Row{"WholeRealToText", T::TypeReal, [](Vars& v) { v.real = 3; }, T::TypeString, "3       "},
        Row{"SRealToText", T::TypeSReal, [](Vars& v) { v.sreal = 0.1f; }, T::TypeString,
            "0.1     "},
        Row{"RealToTextWithPlaces", T::TypeReal, [](Vars& v) { v.real = 2.5; }, T::TypeString,
            "2.50    ", 2},
        Row{"TextToLong", T::TypeString, [](Vars& v) { Text(v, "  -17abc"); }, T::TypeLong, "-17"},
        Row{"TextWithFractionToLong", T::TypeString, [](Vars& v) { Text(v, "+9.99   "); },
            T::TypeLong, "9"},
        Row{"TextWithoutNumberToLong", T::TypeString, [](Vars& v) { Text(v, "abc     "); },
            T::TypeLong, "0"},
        Row{"TextToReal", T::TypeString, [](Vars& v) { Text(v, "1.5e2xyz"); }, T::TypeReal, "150"},
        Row{"TextToByteKeepsLowByte", T::TypeString, [](Vars& v) { Text(v, "300     "); },
            T::TypeByte, "44"},
        Row{"RealToLongTruncates", T::TypeReal, [](Vars& v) { v.real = -7.9; }, T::TypeLong, "-7"},
        Row{"HugeRealToLongSaturates", T::TypeReal, [](Vars& v) { v.real = 1e300; }, T::TypeULong,
            "4294967295"},
        Row{"NegativeToUShort", T::TypeShort, [](Vars& v) { v.shortValue = -1; }, T::TypeUShort,
            "65535"},
        Row{"TextToFixedPadded", T::TypeCString, [](Vars& v) { std::strcpy(v.ctext, "ab"); },
            T::TypeString, "ab      "},
        Row{"FixedToCStringTrimmedAndCut", T::TypeString, [](Vars& v) { Text(v, "abcdefgh"); },
            T::TypeCString, std::string("abcde\0", 6)},
        Row{"PaddedFixedToCString", T::TypeString, [](Vars& v) { Text(v, "ab      "); },
            T::TypeCString, std::string("ab\0\0\0\0", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedRefTest, UnknownOrNullReferencesTakePartInNothing) {
  std::int32_t target = 5;
  std::int32_t source = 9;
  rt::Assign(rt::RefOf(target), {nullptr, rt::TypeLong, 4});
  rt::Assign(rt::RefOf(target), {&source, 77, 4});
  rt::Assign({&target, rt::TypeNone, 4}, rt::RefOf(source));
  EXPECT_EQ(target, 5);
  // A number's reference that is smaller than the number would reach past its variable.
  unsigned char bytes[4] = {1, 2, 3, 4};
  // A long needs four bytes and this reference grants two, so nothing may be stored. The next call
  // offers a real only four of its eight bytes, and target keeps its 5.
  rt::Assign({bytes, rt::TypeLong, 2}, rt::RefOf(source));
  rt::Assign(rt::RefOf(target), {bytes, rt::TypeReal, 4});
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(bytes[3], 4);
  EXPECT_EQ(target, 5);
}

TEST(TypedRefTest, NumbersNeedNoAlignment) {
  unsigned char record[9] = {};
  // Starting at offset 1, the eight bytes end exactly at the end of the nine-byte record.
  const rt::TypedRef field{record + 1, rt::TypeReal, 8};
  double value = 6.25;
  rt::Assign(field, rt::RefOf(value));
  double back = 0;
  rt::Assign(rt::RefOf(back), field);
  EXPECT_EQ(back, 6.25);
}

TEST(TypedRefTest, StoreTextCopiesBytesWhateverTheTypes) {
  std::int32_t number = 0x41424344;  // the bytes, not the value
  char copy[6];
  // The number fills copy[0] to copy[3] and blanks pad the other two. On the way back the first
  // four bytes are taken, so the number returns whatever the machine's byte order.
  rt::StoreText(rt::RefOf(copy), rt::RefOf(number));
  EXPECT_EQ(std::string(copy + 4, 2), "  ");
  std::int32_t back = 0;
  rt::StoreText(rt::RefOf(back), rt::RefOf(copy));
  EXPECT_EQ(back, number);
}

}  // namespace
