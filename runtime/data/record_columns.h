#pragma once
// A record as a table's columns hold it: the layout's fields, then its blobs, each a column of its
// own. What a write stores for a record, what a read gives the record buffer from a row, and
// which columns a changed record writes: the same for every driver that keeps records in tables.

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/data/file_driver.h"
#include "runtime/data/record_layout.h"
#include "runtime/data/stored_values.h"

namespace rt {

class RecordColumns {
 public:
  // `layout` must outlive this object (a driver keeps both).
  explicit RecordColumns(const RecordLayout& layout);

  std::size_t Count() const { return layout_.fields.size() + layout_.blobs.size(); }
  // The bytes the layout's fields span.
  std::size_t RecordBytes() const { return recordBytes_; }

  // The values a write stores for `record`, one a column. A record shorter than the layout reads
  // as the buffer would hold it: padded with spaces.
  void Store(const StoredRecord& record, std::vector<StoredValue>& stored) const;
  // Which columns `record` changes from the record as read: a field whose bytes differ from what
  // the read gave, a blob whose text differs; `written` (a copy of `asRead`) receives their
  // values as a write stores them.
  void FindChanges(const std::vector<StoredValue>& asRead, const StoredRecord& record,
                   std::vector<bool>& changed, std::vector<StoredValue>& written) const;

  // Reads from a row, whose columns `column(i)` gives as ValueViews (i from 0: fields, then
  // blobs): the fields into a record's bytes; the whole record; the columns as read, kept.
  template <class Column>
  void ReadFields(Column column, std::string& data) const {
    data.assign(recordBytes_, ' ');
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
      WriteStored(layout_.fields[i], column(i), data);
    }
  }
  template <class Column>
  void Read(Column column, StoredRecord& record) const {
    ReadFields(column, record.data);
    record.blobs.resize(layout_.blobs.size());
    for (std::size_t i = 0; i < record.blobs.size(); ++i) {
      StoredText(column(layout_.fields.size() + i), record.blobs[i]);
    }
  }
  template <class Column>
  void Keep(Column column, std::vector<StoredValue>& values) const {
    values.resize(Count());
    for (std::size_t i = 0; i < values.size(); ++i) values[i].Assign(column(i));
  }

 private:
  const RecordLayout& layout_;
  std::size_t recordBytes_;
};

}  // namespace rt
