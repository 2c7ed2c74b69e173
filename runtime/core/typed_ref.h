#pragma once
// Typed references: a variable's address, the runtime's code for its type and its size in bytes,
// and the runtime's assignment between two of them, which converts the value from the source's
// type to the target's: numbers become decimal text, texts become the number they begin with,
// and fixed texts are blank-padded or cut to fit, never inside a UTF-8 sequence.
//
// Variables are raw storage (record buffers, fields of packed records), so numbers are read and
// written byte-wise and need no alignment.

#include <cstddef>
#include <cstdint>

namespace rt {

enum TypeCode : std::int32_t {
  TypeNone = 0,
  TypeByte = 1,     // unsigned 8-bit
  TypeShort = 2,    // signed 16-bit
  TypeUShort = 3,   // unsigned 16-bit
  TypeLong = 4,     // signed 32-bit
  TypeULong = 5,    // unsigned 32-bit
  TypeSReal = 6,    // 4-byte real
  TypeReal = 7,     // 8-byte real
  TypeString = 8,   // fixed text of `size` bytes, blank-padded
  TypeCString = 9,  // zero-terminated text in `size` bytes: at most size - 1 characters
};

struct TypedRef {
  void* address = nullptr;
  std::int32_t type = TypeNone;
  std::int32_t size = 0;
};

inline TypedRef RefOf(std::uint8_t& v) {
  return {&v, TypeByte, 1};
}
inline TypedRef RefOf(std::int16_t& v) {
  return {&v, TypeShort, 2};
}
inline TypedRef RefOf(std::uint16_t& v) {
  return {&v, TypeUShort, 2};
}
inline TypedRef RefOf(std::int32_t& v) {
  return {&v, TypeLong, 4};
}
inline TypedRef RefOf(std::uint32_t& v) {
  return {&v, TypeULong, 4};
}
inline TypedRef RefOf(float& v) {
  return {&v, TypeSReal, 4};
}
inline TypedRef RefOf(double& v) {
  return {&v, TypeReal, 8};
}
// A character array is a fixed, blank-padded text.
template <std::size_t N>
TypedRef RefOf(char (&text)[N]) {
  return {text, TypeString, static_cast<std::int32_t>(N)};
}
inline TypedRef FixedTextRef(char* text, std::int32_t size) {
  return {text, TypeString, size};
}
inline TypedRef CStringRef(char* text, std::int32_t size) {
  return {text, TypeCString, size};
}

// The bytes a number of this type takes; 0 for the texts and unknown types.
std::int32_t NumberWidth(std::int32_t type);
// The most bytes of text the variable holds: a fixed text's size, one less for a zero-terminated
// one (its last byte ends it); 0 for numbers and unknown types.
std::int32_t TextCapacity(const TypedRef& ref);

// Assigns the value of `source` to the variable of `target`, converted to the target's type.
// `detail` is the number of decimal places a real shows when it becomes text; 0 shows as many as
// it needs. A reference without an address, of an unknown type, or too small for its number takes
// part in nothing.
//   integer <- real: truncated toward zero; integer <- wider integer: the low bytes are kept.
//   number <- text: the leading number of the text (after blanks, with a sign, a fraction and an
//   exponent), 0 when the text does not begin with one.
//   integer <- real or text outside the integer's range: the type's nearest limit, so the sign
//   never flips (1e300 gives the largest value, "-1" into an unsigned type gives 0); NaN gives 0.
//   A text's number beyond the range of reals is infinite, one too small for them is 0.
void Assign(const TypedRef& target, const TypedRef& source, std::uint32_t detail = 0);

// The plain text store: copies the bytes of `source` into `target`, cut to the target's size and
// padded with spaces, whatever the two types are.
void StoreText(const TypedRef& target, const TypedRef& source);

}  // namespace rt
