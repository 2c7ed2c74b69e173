#pragma once
// The SQL texts of the SQLite driver, made from a record layout. Every name is a quoted
// identifier and every value a bound parameter, so nothing in a layout or a record can change what
// a statement does.
//
// Record rows are selected as: rowid, then the fields in layout order, then the blobs.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/file_driver.h"
#include "runtime/data/record_layout.h"

namespace rt::sqlite {

// The SQL function a list's filter calls: holds_text(part, text, ...) is 1 when one of the texts
// holds `part` as rt::Collation finds (sqlite::Database registers it).
inline constexpr std::string_view kHoldsText = "holds_text";

std::string Quoted(std::string_view name);
std::string IndexName(const RecordLayout& layout, const KeyLayout& key);

// A table and an index are made only if none of that name is there: what another program made
// meanwhile is kept.
std::string CreateTable(const RecordLayout& layout);
std::string CreateIndex(const RecordLayout& layout, const KeyLayout& key);
std::string DropIndex(const RecordLayout& layout, const KeyLayout& key);
std::string Reindex(const RecordLayout& layout);

// Parameters: the fields, then the blobs.
std::string Insert(const RecordLayout& layout);
// Parameters: the fields, then the blobs, then the rowid.
std::string Update(const RecordLayout& layout);
// Parameter: the rowid.
std::string Delete(const RecordLayout& layout);
// Writes of a record only while it is still the one that was read, in one statement so that no
// other write comes between the check and the write: the row is taken only when every column IS
// its value as read. CheckedUpdate writes the columns (fields, then blobs) that `changed` marks.
// Parameters: the changed columns' new values, then the rowid, then every column as read.
std::string CheckedUpdate(const RecordLayout& layout, const std::vector<bool>& changed);
// Parameters: the rowid, then every column as read.
std::string CheckedDelete(const RecordLayout& layout);
// One row when the record is still as read. Parameters: the rowid, then every column as read.
std::string CheckRecord(const RecordLayout& layout);
std::string SelectByRowid(const RecordLayout& layout);
// Every record in the order of `key` (null: record order), for a scan to step through.
std::string SelectAll(const RecordLayout& layout, const KeyLayout* key);
// The records after a place in that order. Parameters: ?1 to ?n the place's key values as stored,
// ?n+1 its rowid. `nullAt[i]` says that key value i is NULL, which sorts before every other value
// and is equal to none, so the comparison is spelled out for it.
std::string SelectAfter(const RecordLayout& layout, const KeyLayout* key,
                        const std::vector<bool>& nullAt);

// A list's reads: none of them reads a blob. `nullAt` as for SelectAfter. With a `filter` that
// does not let every record through, only the records one of whose filter's fields holds its part
// are read: the part is a parameter after the place's (and before the most rows).
std::string CountRecords(const RecordLayout& layout, const RecordFilter& filter);
// The records before a place. Parameters: the place's key values as stored, then its rowid.
std::string CountBefore(const RecordLayout& layout, const KeyLayout* key,
                        const std::vector<bool>& nullAt, const RecordFilter& filter);
// The key's values of one record (none in record order: one row of NULL). Parameter: the rowid.
std::string SelectKeyOf(const RecordLayout& layout, const KeyLayout* key);
// The rowids and fields of up to ?last records after a place in the order of `key` (from the
// first without `place`), or `backwards` before it (from the last), nearest first. Parameters:
// the place's key values as stored and its rowid when there is one, then the most rows.
std::string SelectRange(const RecordLayout& layout, const KeyLayout* key, bool place,
                        const std::vector<bool>& nullAt, bool backwards,
                        const RecordFilter& filter);
// The rowids of the records after a place (from the first without `place`), in the order of
// `key`: read from the key's index alone (and the filter's fields). Parameters as for SelectAfter
// when there is a place.
std::string SelectPlaces(const RecordLayout& layout, const KeyLayout* key, bool place,
                         const std::vector<bool>& nullAt, const RecordFilter& filter);

// Schema questions. Parameter: the table's name; answers one row when the table exists.
std::string TableExists();
// Parameter: the table's name; rows: the names of its columns.
std::string TableColumns();
// Parameters: the table's and the index's names; one row, whether it is unique, when it exists.
std::string IndexUniqueness();
// Parameter: the index's name; rows: its columns' names in order, each followed by a space and
// the name of the collation it is ordered by ("title BINARY").
std::string IndexColumns();

}  // namespace rt::sqlite
