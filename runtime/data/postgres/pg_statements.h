#pragma once
// The SQL texts of the PostgreSQL driver, made from a record layout and its names as the server
// quoted them (PQescapeIdentifier). Every value is a parameter, so nothing in a layout or a record
// can change what a statement does.
//
// Record rows are selected as: rowid, then the fields in layout order, then the blobs. Columns are
// NOT NULL, so a place in an order compares as one row value, which an index answers by seeking.

#include <string>
#include <vector>

#include "runtime/data/file_driver.h"
#include "runtime/data/record_layout.h"

namespace rt::postgres {

// The layout's names as the server takes them, quoted once per connection.
struct Names {
  std::string table;
  std::string rowid;
  std::vector<std::string> fields;
  std::vector<std::string> blobs;
  std::vector<std::string> indexes;  // by key, IndexName's
  // The server's collation of the user's language (unquoted, "hr-HR-x-icu") that collated keys
  // order texts by; none when the server has none, and they are in the columns' byte order.
  std::string collation;
  // By field, the column as a collated key's order compares it: a text in that collation.
  std::vector<std::string> collated;
  // The collation (quoted) a find folds letter case by (Folded); none: a find folds the letter
  // case of ASCII letters alone (lower() of the columns' "C"), accents counting.
  std::string folding;
  std::string counter;   // "<table>.count": the table's number of rows
  std::string counting;  // "<table>.count_rows": the trigger function that keeps it
};

// The name of key `key`'s index, unquoted: "<table>.<key>", and for a collated key with texts in it
// ordered by `collation` "<table>.<key>.<collation>", so that programs of other languages keep
// indexes of their own beside it (and beside the byte order's of a table made before).
std::string IndexName(const RecordLayout& layout, const KeyLayout& key,
                      const std::string& collation);

// A table and an index are made only if none of that name is there: what another program made
// meanwhile is kept. A unique key's index is over its fields; any other key's over its fields and
// the rowid, the order a scan by it goes in.
std::string CreateTable(const RecordLayout& layout, const Names& names);
std::string CreateIndex(const RecordLayout& layout, const Names& names, std::size_t key);
std::string DropIndex(const Names& names, std::size_t key);
std::string Reindex(const Names& names);
std::string Vacuum(const Names& names);
// A column of an index, unquoted, and the collation its texts are ordered by there (none: the
// column's own is not looked at).
struct IndexColumn {
  std::string name;
  std::string collation;
  bool operator==(const IndexColumn&) const = default;
};
// The columns an index must have: the key's, and the rowid for a key that is not unique; a
// collated key's texts in `collation`.
std::vector<IndexColumn> IndexColumns(const RecordLayout& layout, const KeyLayout& key,
                                      const std::string& collation);

// The table's number of rows, kept by a trigger in a table of one row, so that a list's count is
// one read however many rows there are (count(*) reads them all); kept whoever writes the rows.
// MakeCounter makes what is missing and counts the rows anew, after the triggers lock the table
// against writes. CounterReady (parameters: the table's and the counter's quoted names) answers a
// row when both are there and the trigger is on; CountKept reads the number.
std::vector<std::string> MakeCounter(const Names& names);
std::string CounterReady();
std::string CountKept(const Names& names);

// Frames and holds. LockFile keeps every other connection from writing while this one's frame is
// open; HoldRecord locks one record (parameter: the rowid), answering it while it is there.
std::string LockFile(const Names& names);
std::string HoldRecord(const Names& names);
// Advisory locks between programs, keyed by the table's name (parameter): made while one program
// makes the table, and held shared (or alone, for a file opened denying all) while it is open.
std::string LockMaking();
std::string TryOpenLock(bool alone);

// Parameters: the fields, then the blobs. Answers the new rowid.
std::string Insert(const Names& names);
// Writes of a record only while it is still the one that was read, in one statement that first
// takes the record's lock (not waiting for another connection that holds it), so that no other
// write comes between the check and the write. CheckedUpdate writes the columns (fields, then
// blobs) that `changed` marks. Parameters: the changed columns' new values, then the rowid, then
// every column as read.
std::string CheckedUpdate(const Names& names, const std::vector<bool>& changed);
// Parameters: the rowid, then every column as read.
std::string CheckedDelete(const Names& names);
// One row when the record is still as read; locks it as the writes do. Parameters as CheckedDelete.
std::string CheckRecord(const Names& names);
std::string SelectByRowid(const Names& names);

// Up to ?last records in the order of `key` (null: record order), after a place (`place`;
// parameters: the key's values, then the rowid) or from the first, with their blobs: a scan's
// next rows.
std::string SelectNext(const Names& names, const KeyLayout* key, bool place);

// A list's reads: none of them reads a blob. With a `filter` that does not let every record
// through, only the records one of whose filter's fields holds its part (both folded, see
// Names::folding) are read: the part is a parameter after the place's.
std::string CountRecords(const Names& names, const RecordFilter& filter);
// The records before a place. Parameters: the place's key values, then its rowid.
std::string CountBefore(const Names& names, const KeyLayout* key, const RecordFilter& filter);
// The key's values of one record (none in record order: the rowid alone). Parameter: the rowid.
std::string SelectKeyOf(const Names& names, const KeyLayout* key);
// The rowids and fields of up to ?last records after a place in the order of `key` (from the
// first without `place`), or `backwards` before it (from the last), nearest first.
std::string SelectRange(const Names& names, const KeyLayout* key, bool place, bool backwards,
                        const RecordFilter& filter);
// The rowids of every n-th of the records after a place (from the first without `place`), up to
// m of them, counted on the server so that only those travel. Parameters after the place (and
// the filter's part): m, n.
std::string SelectPlaces(const Names& names, const KeyLayout* key, bool place,
                         const RecordFilter& filter);

// Schema questions, by the table's quoted name (the search path finds it). TableExists answers
// one row when the table is there; TableColumns its columns' names; IndexShape (second parameter:
// the index's unquoted name) one row per column of that index, in order: whether it is unique,
// the column's name, and the name of the collation it is ordered by when that is one of the
// server's own catalogue (else null).
std::string TableExists();
std::string TableColumns();
std::string IndexShape();

}  // namespace rt::postgres
