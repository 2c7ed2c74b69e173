/*
 * Converts between the raw bytes of a record and typed values, guided by the record's layout.
 * LayoutProblem comes first: the other functions index and copy without checks of their own and
 * rely on the offsets, sizes and key fields it has accepted. ReadField widens a field to one of
 * three kinds, and WriteField brings any of the three back to the field's type through AsInteger,
 * AsReal or AsText. KeyValues applies ReadField to each field of a key.
 */
#include "runtime/data/field_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "runtime/core/typed_ref.h"

namespace rt {
namespace {

// Copies the bytes rather than casting the pointer, since a field may lie at any offset, aligned
// or not. The caller makes sure that the data reaches past the field.
template <class T>
T Load(std::string_view data, std::int32_t offset) {
  T value;
  std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

template <class T>
void Store(T value, std::string& data, std::int32_t offset) {
  std::memcpy(data.data() + offset, &value, sizeof value);
}

bool IsText(std::int32_t type) {
  return type == TypeString || type == TypeCString;
}

// Only spaces at the end go: " ab  " becomes " ab", and a text of nothing but spaces becomes
// empty.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The number a text begins with (after blanks), 0 when it begins with none.
double LeadingNumber(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  double number = 0;
  // Stops at the first character that cannot belong to the number, so "12.5kg" gives 12.5; a text
  // with no number leaves the 0 set above. The decimal sign is a point whatever the locale.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

std::int64_t AsInteger(const FieldValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole;
  const auto real = std::holds_alternative<double>(value)
                        ? std::get<double>(value)
                        : LeadingNumber(std::get<std::string>(value));
  // Out of range (or not a number at all) stays in range rather than being undefined.
  if (!(std::abs(real) < 9.2e18)) return 0;
  // The bound above lies just under 2^63 (about 9.22e18), which keeps this cast defined. It
  // truncates toward zero: -2.7 gives -2. NaN fails the comparison and gives 0 as well.
  return static_cast<std::int64_t>(real);
}

double AsReal(const FieldValue& value) {
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  return LeadingNumber(std::get<std::string>(value));
}

std::string AsText(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  char digits[32];
  // Without a precision this writes the shortest text that reads back as the same real, such as
  // 0.5 or 1e+300; 32 bytes hold the longest of them.
  const auto end = std::to_chars(digits, digits + sizeof digits, std::get<double>(value)).ptr;
  return std::string(digits, end);
}

}  // namespace

// Whatever is neither text nor real counts as Integer, unknown types included, so the answer means
// something only for a layout that LayoutProblem accepts.
FieldKind KindOf(const FieldLayout& field) {
  if (IsText(field.type)) return FieldKind::Text;
  return field.type == TypeSReal || field.type == TypeReal ? FieldKind::Real : FieldKind::Integer;
}

std::int32_t RecordSize(const RecordLayout& layout) {
  std::int32_t size = 0;
  // The furthest end counts, not the sum of the sizes, so gaps and overlaps are allowed: 4 bytes
  // at offset 0 and 2 bytes at offset 8 give 10.
  for (const auto& field : layout.fields) size = std::max(size, field.offset + field.size);
  return size;
}

std::string Lower(std::string_view name) {
  std::string lower(name);
  // The character is taken as unsigned because tolower is undefined for negative values other than
  // EOF, which bytes above 127 can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Answers the first problem met, in the order table, fields, blobs, keys.
std::string LayoutProblem(const RecordLayout& layout) {
  const auto badName = [](const std::string& name) {
    return name.empty() || name.find('\0') != std::string::npos;
  };
  if (badName(layout.table)) return "the table has no usable name";
  // Names that differ only in letter case would name one column.
  std::set<std::string> names;
  for (const auto& field : layout.fields) {
    if (badName(field.name)) return "a field has no usable name";
    if (!names.insert(Lower(field.name)).second) return "two columns are named " + field.name;
    if (!IsText(field.type) && NumberWidth(field.type) == 0)
      return field.name + " has no known type";
    // Load and Store copy as many bytes as the type has, whatever size the field states; a smaller
    // stated size would let them run into the next field.
    if (!IsText(field.type) && field.size != NumberWidth(field.type)) {
      return field.name + " is not the size of its type";
    }
    // Added in 64 bits so that the sum cannot overflow: offset 2147483647 with size 1 ends at
    // 2147483648 and is refused.
    const auto end = std::int64_t{field.offset} + field.size;
    if (field.offset < 0 || field.size < 1 || end > std::numeric_limits<std::int32_t>::max()) {
      return field.name + " lies outside the record";
    }
  }
  for (const auto& blob : layout.blobs) {
    if (badName(blob)) return "a blob has no usable name";
    // Blobs share the set of names with the fields, so a blob "Photo" clashes with a field
    // "photo".
    if (!names.insert(Lower(blob)).second) return "two columns are named " + blob;
  }
  for (const auto& key : layout.keys) {
    if (badName(key.name)) return "a key has no usable name";
    if (key.fields.empty()) return "key " + key.name + " has no field";
    for (const auto index : key.fields) {
      if (index < 0 || index >= static_cast<std::int32_t>(layout.fields.size())) {
        return "key " + key.name + " names a field that does not exist";
      }
    }
  }
  return {};
}

FieldValue ReadField(const FieldLayout& field, std::string_view data) {
  const auto at = field.offset;
  switch (field.type) {
    case TypeByte:
      return std::int64_t{Load<std::uint8_t>(data, at)};
    case TypeShort:
      return std::int64_t{Load<std::int16_t>(data, at)};
    case TypeUShort:
      return std::int64_t{Load<std::uint16_t>(data, at)};
    case TypeLong:
      return std::int64_t{Load<std::int32_t>(data, at)};
    case TypeULong:
      return std::int64_t{Load<std::uint32_t>(data, at)};
    case TypeSReal:
      return double{Load<float>(data, at)};
    case TypeReal:
      return Load<double>(data, at);
    default: {
      auto text = data.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(field.size));
      // When no zero byte is found, the whole field is taken as text.
      if (field.type == TypeCString) text = text.substr(0, text.find('\0'));
      return std::string(WithoutTrailingBlanks(text));
    }
  }
}

// Integers narrower than 64 bits keep the low bytes of the value: 300 written to a TypeByte field
// stores 44.
void WriteField(const FieldLayout& field, const FieldValue& value, std::string& data) {
  const auto at = field.offset;
  switch (field.type) {
    case TypeByte:
      return Store(static_cast<std::uint8_t>(AsInteger(value)), data, at);
    case TypeShort:
      return Store(static_cast<std::int16_t>(AsInteger(value)), data, at);
    case TypeUShort:
      return Store(static_cast<std::uint16_t>(AsInteger(value)), data, at);
    case TypeLong:
      return Store(static_cast<std::int32_t>(AsInteger(value)), data, at);
    case TypeULong:
      return Store(static_cast<std::uint32_t>(AsInteger(value)), data, at);
    case TypeSReal:
      return Store(static_cast<float>(AsReal(value)), data, at);
    case TypeReal:
      return Store(AsReal(value), data, at);
    default:
      if (const auto* text = std::get_if<std::string>(&value)) return WriteText(field, *text, data);
      return WriteText(field, AsText(value), data);
  }
}

void WriteText(const FieldLayout& field, std::string_view text, std::string& data) {
  const auto size = static_cast<std::size_t>(field.size);
  // One byte is held back for the terminator, which needs a size of at least 1. In 5 bytes
  // "abcdef" is stored as "abcd" and a zero in a TypeCString field, but as "abcde" in a fixed one.
  const auto room = field.type == TypeCString ? size - 1 : size;
  const auto kept = std::min(text.size(), room);
  const auto start = data.begin() + field.offset;
  std::copy_n(text.begin(), kept, start);
  // Fills to the end of the field, so nothing of a longer earlier text remains.
  std::fill(start + static_cast<std::ptrdiff_t>(kept), start + static_cast<std::ptrdiff_t>(size),
            field.type == TypeCString ? '\0' : ' ');
}

std::vector<FieldValue> KeyValues(const RecordLayout& layout, const KeyLayout& key,
                                  std::string_view data) {
  std::vector<FieldValue> values;
  values.reserve(key.fields.size());
  for (const auto index : key.fields) {
    // Follows the order of the key's own field list, not the order of the fields in the record.
    values.push_back(ReadField(layout.fields[static_cast<std::size_t>(index)], data));
  }
  return values;
}

}  // namespace rt
