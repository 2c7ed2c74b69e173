#pragma once
// Values as a database engine stores them, and how they meet a record buffer's fields: what a read
// writes into the buffer, what a write stores, and whether a field holds a stored value whole.
// Another tool may store a value that a field cannot hold (a longer text, a number out of range,
// NULL, or in SQLite a value of another type); a read then gives the field what it can hold, and
// the driver keeps the value as stored beside it.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/data/field_values.h"
#include "runtime/data/record_layout.h"

namespace rt {

// One value exactly as a database stores it: its storage class and its number or bytes. A view's
// bytes belong to whoever it was taken from (a statement's row: until the statement moves on).
enum class StoredKind { Null, Integer, Real, Text, Blob };
struct ValueView {
  StoredKind kind = StoredKind::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // of a text or a blob
};
// A value kept, so that it binds back as the same value: a record's place in the file, a record
// as it was read.
struct StoredValue {
  StoredKind kind = StoredKind::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string bytes;

  ValueView View() const { return {kind, integer, real, bytes}; }
  // Reuses the buffer this value already has.
  void Assign(const ValueView& view) {
    kind = view.kind;
    integer = view.integer;
    real = view.real;
    bytes.assign(view.bytes);
  }
  bool operator==(const StoredValue&) const = default;
};

// Writes the field's bytes as a read gives them: a number converted to the field's kind, a text's
// or blob's bytes cut to fit, NULL as an empty text or 0.
void WriteStored(const FieldLayout& field, const ValueView& value, std::string& data);
// A blob's text as a read gives it: the bytes of a text or blob, a number's decimal text, NULL
// empty.
void StoredText(const ValueView& value, std::string& text);
// What a table stores for a value that a write binds (the drivers' tables give each field a
// column type of its kind, and blobs are bound as blobs).
void StoreField(const FieldValue& value, StoredValue& stored);
void StoreBlob(std::string_view bytes, StoredValue& stored);
// Whether writing back what a read put into the field stores `value` unchanged.
bool HoldsWhole(const FieldLayout& field, const ValueView& value);

}  // namespace rt
