#pragma once
// How the values SQLite stores meet a record buffer's fields: what a read writes into the buffer,
// what a write stores, and whether a field holds a stored value whole. Another tool may store any
// value in any column (a longer text, trailing blanks, a blob, a real, NULL); a read then gives
// the field what it can hold, and the driver keeps the value as stored beside it.

#include <string>
#include <string_view>

#include "runtime/data/field_values.h"
#include "runtime/data/record_layout.h"
#include "runtime/data/sqlite/sqlite_database.h"

namespace rt::sqlite {

// Writes the field's bytes as a read gives them: a number converted to the field's kind, a text's
// or blob's bytes cut to fit, NULL as an empty text or 0.
void WriteStored(const FieldLayout& field, const ValueView& value, std::string& data);
// A blob's text as a read gives it: the bytes of a text or blob, a number's decimal text, NULL
// empty.
void StoredText(const ValueView& value, std::string& text);
// What SQLite stores for a value that a write binds (the driver's tables give each field the
// column type of its kind, and blobs are bound as blobs).
void StoreField(const FieldValue& value, StoredValue& stored);
void StoreBlob(std::string_view bytes, StoredValue& stored);
// Whether writing back what a read put into the field stores `value` unchanged.
bool HoldsWhole(const FieldLayout& field, const ValueView& value);

}  // namespace rt::sqlite
