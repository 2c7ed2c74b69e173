// The runtime's converting assignment between typed references.

#include "runtime/core/typed_ref.h"
#include "runtime/core/text_cut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace rt {
namespace {

// A value on its way from one variable to another.
struct Scalar {
  enum class Kind { Integer, Real, Text };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  double real = 0;
  bool single = false;  // a real that came from a 4-byte real
  std::string text;
};

template <class T>
T Load(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <class T>
void Save(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

// A number's reference smaller than the number would read or write past its variable.
bool Known(const TypedRef& ref) {
  return ref.address != nullptr && ref.type >= TypeByte && ref.type <= TypeCString &&
         ref.size >= NumberWidth(ref.type);
}

Scalar Read(const TypedRef& ref) {
  Scalar s;
  const char* bytes = static_cast<const char*>(ref.address);
  const auto size = static_cast<std::size_t>(ref.size > 0 ? ref.size : 0);
  switch (ref.type) {
    case TypeByte:
      s.integer = Load<std::uint8_t>(bytes);
      break;
    case TypeShort:
      s.integer = Load<std::int16_t>(bytes);
      break;
    case TypeUShort:
      s.integer = Load<std::uint16_t>(bytes);
      break;
    case TypeLong:
      s.integer = Load<std::int32_t>(bytes);
      break;
    case TypeULong:
      s.integer = Load<std::uint32_t>(bytes);
      break;
    case TypeSReal:
      s.kind = Scalar::Kind::Real;
      s.real = Load<float>(bytes);
      s.single = true;
      break;
    case TypeReal:
      s.kind = Scalar::Kind::Real;
      s.real = Load<double>(bytes);
      break;
    case TypeString:
      s.kind = Scalar::Kind::Text;
      s.text.assign(bytes, size);
      break;
    case TypeCString:
      s.kind = Scalar::Kind::Text;
      s.text.assign(bytes, strnlen(bytes, size));
      break;
    default:
      break;
  }
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal exponent as far as it matters: beyond a few thousand every double overflows or
// underflows alike, so longer exponents are held there.
std::int32_t HeldExponent(const std::string& text, std::size_t i) {
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::int32_t exponent = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    exponent = std::min(exponent * 10 + (text[i] - '0'), 100000);
  }
  return negative ? -exponent : exponent;
}

// The number a text begins with: blanks, a sign, digits, a fraction, an exponent. A real beyond
// the range of doubles is infinite, one too small for them is 0.
Scalar LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t point = i;
  bool real = false;
  if (i < text.size() && text[i] == '.') {
    real = true;
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  const bool mantissa = i > digits + (real ? 1 : 0);
  if (!mantissa) return {};
  const std::size_t mantissaEnd = i;
  std::int32_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      real = true;
      exponent = HeldExponent(text, i + 1);
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  // from_chars takes no leading '+'.
  const std::size_t from = text[start] == '+' ? start + 1 : start;
  const char* first = text.data() + from;
  const char* last = text.data() + i;
  Scalar s;
  if (!real) {
    auto [end, error] = std::from_chars(first, last, s.integer);
    if (error == std::errc{}) return s;
  }
  s.kind = Scalar::Kind::Real;
  if (std::from_chars(first, last, s.real).ec == std::errc::result_out_of_range) {
    // Out of range either way: the power of ten of the first significant digit tells which.
    const auto significant = text.find_first_of("123456789", digits);
    if (significant < mantissaEnd) {
      const auto place = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(significant) -
                         (significant < point ? 1 : 0);
      const bool huge = place + exponent >= 0;
      const double magnitude = huge ? std::numeric_limits<double>::infinity() : 0.0;
      s.real = text[start] == '-' ? -magnitude : magnitude;
    }
  }
  return s;
}

// An integer variable's value from a scalar. A number from an integer variable keeps its low
// bytes; a real or a text's number outside the type's range takes the nearest limit, so that it
// never changes sign, and NaN gives 0.
template <class T>
T ToInteger(const Scalar& s) {
  using Limits = std::numeric_limits<T>;
  if (s.kind == Scalar::Kind::Integer) return static_cast<T>(s.integer);
  const Scalar number = s.kind == Scalar::Kind::Text ? LeadingNumber(s.text) : s;
  if (number.kind == Scalar::Kind::Integer) {
    return static_cast<T>(std::clamp<std::int64_t>(number.integer, Limits::min(), Limits::max()));
  }
  if (std::isnan(number.real)) return 0;
  // Every limit of a type of at most 32 bits is exact as a double.
  if (number.real >= static_cast<double>(Limits::max())) return Limits::max();
  if (number.real <= static_cast<double>(Limits::min())) return Limits::min();
  return static_cast<T>(std::trunc(number.real));
}

double AsReal(const Scalar& s) {
  switch (s.kind) {
    case Scalar::Kind::Integer:
      return static_cast<double>(s.integer);
    case Scalar::Kind::Real:
      return s.real;
    case Scalar::Kind::Text:
      return AsReal(LeadingNumber(s.text));
  }
  return 0;
}

std::string AsText(const Scalar& s, std::uint32_t places) {
  if (s.kind == Scalar::Kind::Text) return s.text;
  if (s.kind == Scalar::Kind::Integer) return std::to_string(s.integer);
  char buffer[400];
  std::to_chars_result done;
  if (places > 0) {
    done = std::to_chars(buffer, buffer + sizeof buffer, s.real, std::chars_format::fixed,
                         static_cast<int>(places > 30 ? 30 : places));
  } else if (s.single) {
    done = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(s.real));
  } else {
    done = std::to_chars(buffer, buffer + sizeof buffer, s.real);
  }
  return std::string(buffer, done.ptr);
}

void Write(const TypedRef& ref, const Scalar& s, std::uint32_t detail) {
  char* bytes = static_cast<char*>(ref.address);
  const auto size = static_cast<std::size_t>(ref.size > 0 ? ref.size : 0);
  switch (ref.type) {
    case TypeByte:
      Save(bytes, ToInteger<std::uint8_t>(s));
      break;
    case TypeShort:
      Save(bytes, ToInteger<std::int16_t>(s));
      break;
    case TypeUShort:
      Save(bytes, ToInteger<std::uint16_t>(s));
      break;
    case TypeLong:
      Save(bytes, ToInteger<std::int32_t>(s));
      break;
    case TypeULong:
      Save(bytes, ToInteger<std::uint32_t>(s));
      break;
    case TypeSReal:
      Save(bytes, static_cast<float>(AsReal(s)));
      break;
    case TypeReal:
      Save(bytes, AsReal(s));
      break;
    case TypeString: {
      const std::string whole = AsText(s, detail);
      const std::string_view text = CutText(whole, size);
      const std::size_t n = text.size();
      std::memmove(bytes, text.data(), n);
      std::memset(bytes + n, ' ', size - n);
      break;
    }
    case TypeCString: {
      if (size == 0) break;
      std::string whole = AsText(s, detail);
      whole.erase(whole.find_last_not_of(' ') + 1);
      const std::string_view text = CutText(whole, size - 1);
      const std::size_t n = text.size();
      std::memmove(bytes, text.data(), n);
      std::memset(bytes + n, 0, size - n);
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::int32_t NumberWidth(std::int32_t type) {
  switch (type) {
    case TypeByte:
      return 1;
    case TypeShort:
    case TypeUShort:
      return 2;
    case TypeLong:
    case TypeULong:
    case TypeSReal:
      return 4;
    case TypeReal:
      return 8;
    default:
      return 0;
  }
}

std::int32_t TextCapacity(const TypedRef& ref) {
  switch (ref.type) {
    case TypeString:
      return std::max(ref.size, 0);
    case TypeCString:
      return std::max(ref.size - 1, 0);
    default:
      return 0;
  }
}

void Assign(const TypedRef& target, const TypedRef& source, std::uint32_t detail) {
  if (!Known(target) || !Known(source)) return;
  Write(target, Read(source), detail);
}

void StoreText(const TypedRef& target, const TypedRef& source) {
  if (target.address == nullptr || source.address == nullptr) return;
  const auto to = static_cast<std::size_t>(target.size > 0 ? target.size : 0);
  const auto from = static_cast<std::size_t>(source.size > 0 ? source.size : 0);
  const std::size_t n = from < to ? from : to;
  char* bytes = static_cast<char*>(target.address);
  std::memmove(bytes, source.address, n);
  std::memset(bytes + n, ' ', to - n);
}

}  // namespace rt
