/*
 * Turns a record buffer into the values its table columns store, and works out which columns an
 * edited record must write. Both number the columns alike, fields first and then blobs, so with
 * three fields blob 0 is column 3. Both also treat a short buffer as padded with spaces and a
 * missing blob as empty.
 */
#include "runtime/data/record_columns.h"

namespace rt {

RecordColumns::RecordColumns(const RecordLayout& layout)
    : layout_(layout), recordBytes_(static_cast<std::size_t>(RecordSize(layout))) {}

void RecordColumns::Store(const StoredRecord& record, std::vector<StoredValue>& stored) const {
  std::string padded;
  if (record.data.size() < recordBytes_) {
    padded = record.data;
    padded.resize(recordBytes_, ' ');
  }
  // `padded` is filled only for a short record, so a full one is viewed without a copy.
  const std::string_view data = padded.empty() ? std::string_view(record.data) : padded;
  stored.resize(Count());
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    StoreField(ReadField(layout_.fields[i], data), stored[i]);
  }
  for (std::size_t i = 0; i < layout_.blobs.size(); ++i) {
    const auto blob =
        i < record.blobs.size() ? std::string_view(record.blobs[i]) : std::string_view{};
    StoreBlob(blob, stored[layout_.fields.size() + i]);
  }
}

void RecordColumns::FindChanges(const std::vector<StoredValue>& asRead, const StoredRecord& record,
                                std::vector<bool>& changed,
                                std::vector<StoredValue>& written) const {
  // The record's bytes as the read gave them, to find the fields the program changed.
  std::string read;
  // Rebuilding the bytes through ReadFields compares like with like: a value that reads back
  // differently from how it was stored does not count as a change.
  ReadFields([&asRead](std::size_t column) { return asRead[column].View(); }, read);
  auto data = record.data;
  // Without the padding, compare would throw for a field that starts beyond the end of a short
  // record.
  if (data.size() < recordBytes_) data.resize(recordBytes_, ' ');
  changed.assign(Count(), false);
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    const auto& field = layout_.fields[i];
    const auto at = static_cast<std::size_t>(field.offset);
    const auto bytes = static_cast<std::size_t>(field.size);
    changed[i] = data.compare(at, bytes, read, at, bytes) != 0;
    // Unchanged columns are not touched, so `written` must already hold Count() entries.
    if (changed[i]) StoreField(ReadField(field, data), written[i]);
  }
  std::string text;
  for (std::size_t i = 0; i < layout_.blobs.size(); ++i) {
    const auto column = layout_.fields.size() + i;
    const auto blob =
        i < record.blobs.size() ? std::string_view(record.blobs[i]) : std::string_view{};
    StoredText(asRead[column].View(), text);
    changed[column] = blob != text;
    if (changed[column]) StoreBlob(blob, written[column]);
  }
}

}  // namespace rt
