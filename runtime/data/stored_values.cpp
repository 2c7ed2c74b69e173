/*
 * Moves values between a database's storage classes and the fields of a record buffer. A read goes
 * through WriteStored or, for a blob's text, StoredText; a write goes the other way through
 * StoreField or StoreBlob, which fill a StoredValue ready to bind. HoldsWhole replays a read on a
 * scratch buffer and takes the field back out, to learn whether the value survived.
 */
#include "runtime/data/stored_values.h"

#include <charconv>

namespace rt {

void WriteStored(const FieldLayout& field, const ValueView& value, std::string& data) {
  switch (value.kind) {
    case StoredKind::Integer:
      return WriteField(field, FieldValue{value.integer}, data);
    case StoredKind::Real:
      return WriteField(field, FieldValue{value.real}, data);
    case StoredKind::Text:
    case StoredKind::Blob:
      if (KindOf(field) == FieldKind::Text) return WriteText(field, value.bytes, data);
      return WriteField(field, FieldValue{std::string(value.bytes)}, data);
    case StoredKind::Null:
      if (KindOf(field) == FieldKind::Text) return WriteText(field, {}, data);
      return WriteField(field, FieldValue{std::int64_t{0}}, data);
  }
}

void StoredText(const ValueView& value, std::string& text) {
  switch (value.kind) {
    case StoredKind::Integer:
      text = std::to_string(value.integer);
      return;
    case StoredKind::Real: {
      char digits[32];
      // Gives the shortest digits that read back as the same double, at most 24 characters, so 32
      // are enough. No terminator is written, hence the assign up to end.
      const auto end = std::to_chars(digits, digits + sizeof digits, value.real).ptr;
      text.assign(digits, end);
      return;
    }
    case StoredKind::Text:
    case StoredKind::Blob:
      text.assign(value.bytes);
      return;
    case StoredKind::Null:
      text.clear();
      return;
  }
}

void StoreField(const FieldValue& value, StoredValue& stored) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    // Members left out take their defaults, so a reused StoredValue keeps no old bytes or real
    // that would upset its ==.
    stored.Assign({.kind = StoredKind::Integer, .integer = *whole});
  } else if (const auto* real = std::get_if<double>(&value)) {
    stored.Assign({.kind = StoredKind::Real, .real = *real});
  } else {
    stored.Assign({.kind = StoredKind::Text, .bytes = std::get<std::string>(value)});
  }
}

void StoreBlob(std::string_view bytes, StoredValue& stored) {
  stored.Assign({.kind = StoredKind::Blob, .bytes = bytes});
}

bool HoldsWhole(const FieldLayout& field, const ValueView& value) {
  // Just long enough for the field to lie at its own offset.
  std::string data(static_cast<std::size_t>(field.offset + field.size), ' ');
  WriteStored(field, value, data);
  const auto back = ReadField(field, data);
  // A whole number and a real of the same value are the same number.
  const auto* whole = std::get_if<std::int64_t>(&back);
  const auto* real = std::get_if<double>(&back);
  switch (value.kind) {
    case StoredKind::Integer:
      return whole ? *whole == value.integer : real && *real == static_cast<double>(value.integer);
    case StoredKind::Real:
      // 2.5 put into a whole-number field comes back as an integer, which cannot equal it, so the
      // answer is false.
      return real ? *real == value.real : whole && static_cast<double>(*whole) == value.real;
    case StoredKind::Text: {
      const auto* text = std::get_if<std::string>(&back);
      return text != nullptr && *text == value.bytes;
    }
    default:
      return false;  // a blob or NULL is never what a field's write stores
  }
}

}  // namespace rt
