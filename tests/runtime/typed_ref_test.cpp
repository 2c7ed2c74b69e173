// The runtime's converting assignment between typed references.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/core/text_cut.h"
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
  // Fixed text fills all eight bytes and is padded with spaces, with no closing zero.
  char text[8] = {};
  // Zero-ended text: five bytes at most, then the zero.
  char ctext[6] = {};
};

// The reference points into v and is valid only as long as v is. A char array given to RefOf
// counts as fixed text, so the zero-ended one needs CStringRef. A type not listed gives an empty
// reference.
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
  // All the bytes are returned, so a row also checks the padding or the zeros after the text.
  if (type == rt::TypeString) return std::string(v.text, sizeof v.text);
  if (type == rt::TypeCString) return std::string(v.ctext, sizeof v.ctext);
  char shown[24];
  // Numbers are turned into text by the same Assign that is under test, so a fault in that
  // conversion would show up in the numeric rows as well.
  rt::Assign(rt::RefOf(shown), Ref(v, type));
  std::string text(shown, sizeof shown);
  // If the text were all spaces, find_last_not_of would give npos, and adding 1 makes that 0,
  // which erases the whole text.
  return text.erase(text.find_last_not_of(' ') + 1);
}

struct Row {
  const char* name;
  rt::TypeCode from;
  // Fills the source variable only; the target keeps what the test put there.
  std::function<void(Vars&)> set;
  rt::TypeCode to;
  std::string expected;
  // Passed as the third argument of Assign. For a real turned into text it is the number of
  // decimal places: with 2, 2.5 becomes "2.50". The other rows leave it at 0.
  std::uint32_t detail = 0;
};

class AssignTest : public ::testing::TestWithParam<Row> {};

TEST_P(AssignTest, ConvertsToTheTargetsType) {
  const Row& row = GetParam();
  Vars v;
  // Both texts are filled with a visible character, because the zeros they start with would hide
  // bytes that Assign failed to write. If "ab" got only one closing zero, the row would show "ab",
  // a zero and three '#'. This must come before set, which may write the source into the same
  // buffers.
  std::memset(v.text, '#', sizeof v.text);
  std::memset(v.ctext, '#', sizeof v.ctext);
  row.set(v);
  rt::Assign(Ref(v, row.to), Ref(v, row.from), row.detail);
  EXPECT_EQ(Show(v, row.to), row.expected);
}

using T = rt::TypeCode;
// Copies exactly eight bytes without looking for an end, so s must hold at least eight. That is
// why short values are written out with their spaces.
void Text(Vars& v, const char* s) {
  std::memcpy(v.text, s, sizeof v.text);
}

// Text is read as far as it makes a number: "  -17abc" gives -17 and "abc" gives 0. Reals lose
// their fraction towards zero, so -7.9 gives -7. Between integers the bits are kept, so a short of
// -1 becomes 65535, unlike a real or a text of -1, which gives 0. In the row with a two-byte
// character only five bytes fit; the fifth would be half of it, so four are kept and the rest are
// zeros.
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
        Row{"RealToLongTruncates", T::TypeReal, [](Vars& v) { v.real = -7.9; }, T::TypeLong, "-7"},
        Row{"HugeRealToLongSaturates", T::TypeReal, [](Vars& v) { v.real = 1e300; }, T::TypeULong,
            "4294967295"},
        Row{"NegativeToUShort", T::TypeShort, [](Vars& v) { v.shortValue = -1; }, T::TypeUShort,
            "65535"},
        Row{"TextToFixedPadded", T::TypeCString, [](Vars& v) { std::strcpy(v.ctext, "ab"); },
            T::TypeString, "ab      "},
        Row{"FixedToCStringTrimmedAndCut", T::TypeString, [](Vars& v) { Text(v, "abcdefgh"); },
            T::TypeCString, std::string("abcde\0", 6)},
        Row{"FixedToCStringKeepsWholeCharacters", T::TypeString,
            [](Vars& v) { Text(v, "abcd\xC3\xA9xy"); }, T::TypeCString, std::string("abcd\0\0", 6)},
        Row{"PaddedFixedToCString", T::TypeString, [](Vars& v) { Text(v, "ab      "); },
            T::TypeCString, std::string("ab\0\0\0\0", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

// A real or a text whose number lies outside an integer variable's range: the variable takes
// the nearest limit of its type, never a value of the other sign.
struct SaturationRow {
  const char* name;
  // The type held here chooses the source: a double is assigned as a real, a string as zero-ended
  // text.
  std::variant<double, const char*> source;
  rt::TypeCode to;
  const char* expected;
};

// GoogleTest finds this function by its argument's type, so it must stay in the same namespace as
// SaturationRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const SaturationRow& row, std::ostream* out) {
  *out << row.name;
}

class SaturationTest : public ::testing::TestWithParam<SaturationRow> {};

TEST_P(SaturationTest, SaturatesAtTheTargetsLimits) {
  const SaturationRow& row = GetParam();
  Vars v;
  double real = 0;
  char text[32] = {};
  // The reference is made before the value is set, which works because it points at the variable.
  // A row with text replaces it below.
  rt::TypedRef source = rt::RefOf(real);
  if (const auto* number = std::get_if<double>(&row.source)) {
    real = *number;
  } else {
    // At most 31 bytes are copied into a buffer of zeros, so the last byte stays zero and the text
    // is always closed.
    std::strncpy(text, std::get<const char*>(row.source), sizeof text - 1);
    source = rt::CStringRef(text, sizeof text);
  }
  rt::Assign(Ref(v, row.to), source);
  EXPECT_EQ(Show(v, row.to), row.expected);
}

// NaN lies on neither side of a range and so has no nearest limit; the integer targets tried with
// it expect 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The fraction goes before the limit matters: 255.9 gives 255 in a byte, and -2147483648.9 is just
// the lowest long. A text too large even for a real, such as "1e999", becomes infinity in a real
// and the top limit in a long, while "-1e-999" is too small to be anything but 0. In the last row
// the exponent outweighs the long run of digits, so the result is 0 and not infinity.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaturationTest,
    ::testing::Values(
        // name                       source                   target        expected
        SaturationRow{"RealAboveByte", 256.0, T::TypeByte, "255"},
        SaturationRow{"RealBelowByte", -1.0, T::TypeByte, "0"},
        SaturationRow{"RealAtByteTop", 255.9, T::TypeByte, "255"},
        SaturationRow{"TextAboveByte", "300", T::TypeByte, "255"},
        SaturationRow{"TextBelowByte", "-5", T::TypeByte, "0"},
        SaturationRow{"NaNToByte", kNaN, T::TypeByte, "0"},
        SaturationRow{"RealAboveShort", 1e300, T::TypeShort, "32767"},
        SaturationRow{"RealBelowShort", -1e300, T::TypeShort, "-32768"},
        SaturationRow{"MinusInfinityToShort", -kInfinity, T::TypeShort, "-32768"},
        SaturationRow{"TextAboveShort", "40000", T::TypeShort, "32767"},
        SaturationRow{"TextBelowShort", "-40000", T::TypeShort, "-32768"},
        SaturationRow{"RealAboveUShort", 70000.0, T::TypeUShort, "65535"},
        SaturationRow{"TextBelowUShort", "-1", T::TypeUShort, "0"},
        SaturationRow{"NaNToUShort", kNaN, T::TypeUShort, "0"},
        SaturationRow{"RealAboveLong", 1e300, T::TypeLong, "2147483647"},
        SaturationRow{"RealBelowLong", -1e300, T::TypeLong, "-2147483648"},
        SaturationRow{"RealAtLongBottom", -2147483648.9, T::TypeLong, "-2147483648"},
        SaturationRow{"TextAboveLong", "3000000000", T::TypeLong, "2147483647"},
        SaturationRow{"TextBelowLong", "-3000000000", T::TypeLong, "-2147483648"},
        SaturationRow{"TextAtLongTop", "2147483647", T::TypeLong, "2147483647"},
        SaturationRow{"TextBeyond64BitsToLong", "-99999999999999999999", T::TypeLong,
                      "-2147483648"},
        SaturationRow{"TextBeyondRealsToLong", "1e999", T::TypeLong, "2147483647"},
        SaturationRow{"TextBelowRealsToLong", "-1e999", T::TypeLong, "-2147483648"},
        SaturationRow{"TinyTextToLong", "-1e-999", T::TypeLong, "0"},
        SaturationRow{"NaNToLong", kNaN, T::TypeLong, "0"},
        SaturationRow{"RealAboveULong", 1e300, T::TypeULong, "4294967295"},
        SaturationRow{"RealBelowULong", -1.0, T::TypeULong, "0"},
        SaturationRow{"RealAtULongTop", 4294967295.5, T::TypeULong, "4294967295"},
        SaturationRow{"TextAboveULong", "5e9", T::TypeULong, "4294967295"},
        SaturationRow{"TextBelowULong", "-1", T::TypeULong, "0"},
        SaturationRow{"TextBeyondRealsToReal", "1e999", T::TypeReal, "inf"},
        SaturationRow{"LongDigitsThenTinyExponent", "1000000000000000000000e-1000", T::TypeReal,
                      "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedRefTest, UnknownOrNullReferencesTakePartInNothing) {
  std::int32_t target = 5;
  std::int32_t source = 9;
  // A reference is an address, a type and a size. These three calls have in turn a null source, a
  // source of unknown type and a target of no type; each must leave target at 5.
  rt::Assign(rt::RefOf(target), {nullptr, rt::TypeLong, 4});
  rt::Assign(rt::RefOf(target), {&source, 77, 4});
  rt::Assign({&target, rt::TypeNone, 4}, rt::RefOf(source));
  EXPECT_EQ(target, 5);
  // A number's reference that is smaller than the number would reach past its variable.
  unsigned char bytes[4] = {1, 2, 3, 4};
  // A long needs four bytes and this reference admits two, so nothing may be written; storing 9
  // would change the last two bytes. In the next call a real needs eight bytes where four are
  // given, and reading them would run past the array.
  rt::Assign({bytes, rt::TypeLong, 2}, rt::RefOf(source));
  rt::Assign(rt::RefOf(target), {bytes, rt::TypeReal, 4});
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(bytes[3], 4);
  EXPECT_EQ(target, 5);
}

TEST(TypedRefTest, NumbersNeedNoAlignment) {
  unsigned char record[9] = {};
  // The field takes bytes 1 to 8 of the nine, as in a packed record, so the value has to be moved
  // as bytes and not through a pointer to double. 6.25 is exact in binary, so it can be compared
  // for equality.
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
  // The number's four bytes go in first and the two left over are filled with spaces. On the way
  // back only four fit, so the spaces drop off and the number returns whole. The order of its
  // bytes depends on the machine, so only the padding and the round trip are checked.
  rt::StoreText(rt::RefOf(copy), rt::RefOf(number));
  EXPECT_EQ(std::string(copy + 4, 2), "  ");
  std::int32_t back = 0;
  rt::StoreText(rt::RefOf(back), rt::RefOf(copy));
  EXPECT_EQ(back, number);
}

TEST(TypedRefTest, CutTextNeverEndsInsideAUtf8Sequence) {
  const struct {
    const char* name;
    std::string_view text;
    // The limit is in bytes, and kept is how many of them should remain. Cutting "ab\xC3\xA9" at 3
    // would leave the first half of the last character, so the cut moves back to 2.
    std::size_t most;
    std::size_t kept;
  } cases[] = {
      {"fits", "abc", 5, 3},
      {"plain bytes", "abcdef", 3, 3},
      {"nothing kept", "abc", 0, 0},
      {"before a two-byte character", "ab\xC3\xA9", 2, 2},
      {"inside a two-byte character", "ab\xC3\xA9", 3, 2},
      {"after one byte of three", "a\xE2\x82\xAC", 2, 1},
      {"after two bytes of three", "a\xE2\x82\xAC", 3, 1},
      {"after three bytes of four", "a\xF0\x9F\x98\x80", 4, 1},
      {"after a whole character", "a\xE2\x82\xAC!", 4, 4},
      {"a single-byte code page", "\xB0\xB0\xB0\xB0", 2, 2},
      {"a lead byte with no sequence", "\xE9!bc", 1, 1},
  };
  // The last two cases are not UTF-8 sequences: continuation bytes with no lead byte, and a lead
  // byte followed by '!'. There is no character to keep whole, so the cut stays exactly at the
  // limit.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::CutText(c.text, c.most), c.text.substr(0, c.kept)) << c.name;
  }
}

}  // namespace
