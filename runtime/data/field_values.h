#pragma once
// The typed values of a record's fields: what a record layout's field holds in the record bytes,
// read out as a whole number, a real or a text, and written back.
//
// Numbers are read and written byte-wise in the machine's order, as the program's buffer holds
// them. A fixed text (TypeString) is read without its trailing blanks and written blank-padded; a
// zero-terminated text (TypeCString) is read up to its terminator, without trailing blanks, and
// written with at most size - 1 characters and zeros after them. A text is cut to fit.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/data/record_layout.h"

namespace rt {

using FieldValue = std::variant<std::int64_t, double, std::string>;

enum class FieldKind { Integer, Real, Text };

FieldKind KindOf(const FieldLayout& field);
// Bytes the fields span: the least record size that holds every field.
std::int32_t RecordSize(const RecordLayout& layout);
// What makes a layout unusable (an empty name, an unknown type, a number field of the wrong size,
// a field outside 32-bit offsets, a key naming no field or a field that does not exist); empty
// when the layout is sound.
std::string LayoutProblem(const RecordLayout& layout);

// A column name in lower case: SQLite matches column names whatever their (ASCII) letter case.
std::string Lower(std::string_view name);

// `data` must hold the field (RecordSize bytes or more) in a sound layout.
FieldValue ReadField(const FieldLayout& field, std::string_view data);
// A value of another kind is converted: a real to a whole number truncated, a number to its
// decimal text, a text to the number it begins with (0 when none).
void WriteField(const FieldLayout& field, const FieldValue& value, std::string& data);
// A text written into a text field (TypeString, TypeCString), cut to fit as WriteField does.
void WriteText(const FieldLayout& field, std::string_view text, std::string& data);

// The values of key `key`'s fields in `data`, most significant first.
std::vector<FieldValue> KeyValues(const RecordLayout& layout, const KeyLayout& key,
                                  std::string_view data);

}  // namespace rt
