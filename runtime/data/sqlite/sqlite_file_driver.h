#pragma once
// The SQLite data-file driver: a data file is a table in an SQLite database file, laid out by a
// record layout so that other tools can read it.
//
// Storage: one row per record. The table's "rowid" column (INTEGER PRIMARY KEY, so no tool's
// VACUUM renumbers it) is the record number; each field of the layout is a column of its own
// (whole numbers INTEGER, reals REAL, texts TEXT without trailing blanks); each blob a BLOB column;
// each key an index named "<table>.<key>", unique or not, over the key's fields. Bytes of the
// buffer outside every field are not stored and read back as spaces.
//
// What it implements of the driver interface:
//  - Open: the two low bits of the mode ask for write access (else SQLite opens read-only). The
//    sharing bits (mode & 0xF0): 0x10 deny all and 0x30 deny read take SQLite's exclusive lock
//    at once and hold it while the file is open; 0x20 deny write holds whatever lock the file
//    gets from its first read on (SQLite's exclusive locking mode: others may read until this
//    program writes, and may never write); 0x00 and 0x40 share the file, locking only for each
//    statement. Every lock is waited for up to the busy timeout (see Send).
//  - Create: makes the database file if needed, and the table and its indexes, in one write
//    transaction (BEGIN IMMEDIATE) that makes only what is not there: a table that another
//    program made (and filled) meanwhile is kept, never dropped.
//  - Build: makes every index the layout wants that is missing or differs, then rebuilds them all
//    (REINDEX).
//  - Send: "Recover=n" sets how many seconds an operation waits for a file that another process
//    holds (the busy timeout; 2 by default) and answers the previous value; "MaxPages=n" limits
//    the database file to n pages (0: no limit). "Recover" or "MaxPages" alone answer the value.
//    Any other command answers ErrDriver, saying which commands there are.
//  - Positions: the record number ("7"), or by key k "k:7"; Reget reads them back.
//  - Scans: Set, then Next, step through one statement ordered by the key's columns and the rowid
//    (record order: the rowid). The scan's place is the last record read as stored (its rowid and
//    its key columns' values exactly as SQLite holds them, never as the buffer holds them), so a
//    row that the buffer cannot hold exactly (a longer text, trailing blanks, a blob, a real,
//    NULL) is read once. The stepping statement is the scan's read transaction; it is reset
//    (parked) before a write, a Reget, a new Set, and before the program waits for the user
//    (runtime/core/before_waiting.h), letting go of the file's lock, and the next Next seeks
//    again from the place.
//  - Writes: a Put writes only the columns whose field bytes (or blob) differ from what the read
//    gave, so a value that the buffer cannot hold whole stays whole unless that very field
//    changed. A Put or Delete writes only while the row is still the one this connection read
//    (every column IS its value as read, checked in the write's own statement); otherwise it
//    answers ErrRecordChanged, or ErrNoRecord when the row is gone. A Put with no field changed
//    only checks. The record an Add wrote counts as read as written.
//  - Statements are prepared once per connection and kept (sqlite::Database::Prepared).
//  - Transactions: Begin takes the file's write lock at once (BEGIN IMMEDIATE, waiting up to the
//    busy timeout), so a frame that cannot be made is known before anything is written.
//  - Errors: a missing database file or table ErrFileNotFound; access refused or a file held by
//    another process ErrAccessDenied; an index missing, different from the layout's or corrupt
//    ErrInvalidKey; a table without a column of the layout and every other failure ErrDriver with
//    SQLite's code and message (sqlite_database.h maps the codes).
//  - Collated keys: the index orders the key's text columns by the driver's collation
//    (rt::Collation), registered with each connection under the collation's name ("icu72_hr"),
//    and every scan and list read compares by it, so the index serves them. An index made by
//    another collation (another language, platform or ICU) differs from the layout's:
//    ErrInvalidKey, and Build makes it anew. Another tool (the sqlite3 shell) reads every row and
//    column and may order by any column itself, but it knows no such collation: a statement that
//    would use or change the index (an INSERT, an UPDATE of a collated column, a DELETE,
//    REINDEX, an integrity check) fails there with "no such collation sequence".
//  - Lists' filters: the SQL function holds_text(part, text...), registered with each connection,
//    finds through the same collation; a filtered read passes over every row the order reaches.
//  - A per-thread file (`threaded`) opens a connection of its own in each thread that opens it,
//    with its own current record and reading order; otherwise all threads share one.
//  - PropFileLocked and PropRecordHeld are kept as the program sets them, per connection; they
//    lock nothing in SQLite.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/collation.h"
#include "runtime/data/field_values.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/record_layout.h"
#include "runtime/data/sqlite/sqlite_database.h"
#include "runtime/data/table_file_driver.h"

namespace rt {
namespace sqlite {

// Where a record stands in the order the file is read by: its key's values as stored, then its
// rowid.
struct Place {
  std::vector<StoredValue> values;
  std::int64_t rowid;  // no initialiser, so that a Place can be made: TakePlace sets it
};

// One connection and what it reads: the whole file's, or one thread's of a per-thread file.
struct Session {
  Database database;
  std::int32_t mode = 0;
  std::int32_t orderKey = 0;
  std::int64_t current = 0;  // rowid of the current record, 0 = none
  // The statement a scan steps through while it reads; its row is the current record while
  // `onCurrent` is set, and only then do `asRead` and `readFrom` wait to be taken from it.
  Statement* scan = nullptr;
  bool onCurrent = false;
  // The current record's columns as they were read (fields, then blobs); empty when they must be
  // read again (the scan that read the record has ended).
  std::vector<StoredValue> asRead;
  std::optional<Place> readFrom;  // the record Next goes on from; none = before the first
  bool framed = false;            // a transaction (Begin) is open
  std::map<std::int32_t, Value> stateValues;
};

}  // namespace sqlite

class SqliteFileDriver final : public TableFileDriver<sqlite::Session> {
 public:
  // `collation` orders the collated keys and finds for lists' filters; null: the user's
  // language's.
  SqliteFileDriver(std::string path, RecordLayout layout, bool threaded = false,
                   std::shared_ptr<const Collation> collation = nullptr);
  ~SqliteFileDriver() override;

  // FileDriver
  FileStatus Open(std::int32_t mode) override;
  FileStatus Create() override;
  FileStatus Build() override;
  FileStatus Send(const std::string& command, std::string& reply) override;
  FileStatus Add(const StoredRecord& record) override;
  FileStatus Put(const StoredRecord& record) override;
  FileStatus Delete() override;
  FileStatus Reget(std::int32_t key, const std::string& position, StoredRecord& record) override;
  FileStatus Next(StoredRecord& record) override;
  bool FieldCut(std::int32_t field) const override;
  FileStatus Begin() override;
  FileStatus Commit() override;
  FileStatus Rollback() override;
  FileStatus Count(std::int32_t key, const std::string& before, const RecordFilter& filter,
                   std::int64_t& count) override;
  FileStatus ReadRange(std::int32_t key, const std::string& from, bool backwards, std::int32_t most,
                       const RecordFilter& filter, std::vector<PlacedRecord>& records) override;
  FileStatus Skim(std::int32_t key, const std::string& from, std::int32_t every, std::int32_t most,
                  const RecordFilter& filter, std::vector<std::string>& positions) override;
  FileStatus SetStateValue(std::int32_t property, const Value& value) override;

 private:
  using Session = sqlite::Session;
  using Place = sqlite::Place;

  // TableFileDriver
  bool Connected(const Session& session) const override { return session.database.IsOpen(); }
  void Park(Session& session) const override;
  FileStatus RecordAsRead(Session& session) const override;

  FileStatus CheckSchema(sqlite::Database& database) const;
  // A connection that may write: the open one when it may, else `spare`, opened here.
  FileStatus WritingConnection(sqlite::Database& spare, sqlite::Database*& database);
  void ApplySettings(sqlite::Database& database) const;

  // Scans. Seek starts the session's scan after its place (or at the first record); Capture keeps
  // the current record's values and place from the scan's row; Park also ends the scan's read,
  // letting go of the file's lock (the next Next seeks again from the place).
  FileStatus Seek(Session& session) const;
  void Capture(Session& session) const;
  // The columns of the current row of `statement` after its rowid (fields, then blobs), as
  // columns_ reads them.
  static auto RowColumns(const sqlite::Statement& statement) {
    return
        [&statement](std::size_t column) { return statement.View(static_cast<int>(column + 1)); };
  }

  // A list's reads (sqlite_ranges.cpp). PlaceAt finds the place in the order of `key` of the
  // record at `position` (none for an empty position; ErrNoRecord when the record is gone);
  // PrepareAt makes the statement `sql` makes for a place (or none) and binds the place and the
  // filter's part, answering the next parameter's number in `next`.
  FileStatus PlaceAt(Session& session, std::int32_t key, const std::string& position,
                     std::optional<Place>& place) const;
  template <class Sql>
  sqlite::Statement* PrepareAt(Session& session, const std::optional<Place>& place,
                               const RecordFilter& filter, Sql sql, int& next,
                               FileStatus& status) const;
  // The place of a row in the order of the session's key, from `value(column)` (a ValueView).
  template <class Column>
  void TakePlace(Session& session, std::int64_t rowid, Column value) const;
  // Reads record `rowid` as stored: whether it is there, and if so its columns (fields, then
  // blobs) into `values`.
  FileStatus ReadStored(Session& session, std::int64_t rowid, bool& found,
                        std::vector<sqlite::StoredValue>& values) const;

  // Writes. BindRecord binds a record's values as a write stores them and keeps them in `stored`.
  void BindRecord(sqlite::Statement& statement, const StoredRecord& record,
                  std::vector<sqlite::StoredValue>& stored) const;
  // Why a checked write changed no row: the record was changed since it was read, or is gone.
  FileStatus Unwritten(Session& session) const;

  std::string path_;
  std::shared_ptr<const Collation> collation_;
  std::int64_t busySeconds_ = 2;
  std::int64_t maxPages_ = 0;
  std::int64_t beforeWaiting_ = 0;  // the registration that parks this thread's scan
  // The statements' texts that do not vary, made once (for a sound layout).
  struct Texts {
    std::string insert;
    std::string selectByRowid;
    std::string checkedDelete;
    std::string checkRecord;
    std::vector<std::string> selectAll;  // by key number; 0 = record order
  } sql_;
};

}  // namespace rt
