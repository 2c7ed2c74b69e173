#pragma once
// The PostgreSQL data-file driver: a data file is a table on a database server, laid out by a
// record layout so that other tools (and other programs on other machines) can use it at once.
//
// Storage: one row per record. The table's "rowid" column (bigint, an identity) is the record
// number; each field of the layout is a typed column of its own (smallint, integer or bigint by
// the field's width, real, double precision, text in byte order), each blob a bytea column, all
// NOT NULL; each key an index named "<table>.<key>", unique or not, over the key's fields (and
// the rowid for a key that is not unique, the order a scan goes in). A collated key's index
// orders its texts in the server's ICU collation of the user's language and is named after it,
// "<table>.<key>.hr-HR-x-icu", so that programs of several languages sharing the table each have
// theirs. Bytes of the buffer outside every field are not stored and read back as spaces.
//
// What it implements of the driver interface:
//  - The location is a postgresql:// URI or a key=value connection string, as libpq reads it; a
//    password comes from libpq's password file or its environment, never from the program.
//  - Open connects. The two low bits of the mode ask for write access, else every transaction of
//    the connection is read-only. The sharing bits 0x10 deny all and 0x30 deny read hold the file
//    alone (an advisory lock on the server) while it is open; every other open shares it, so one
//    that holds it alone answers ErrAccessDenied.
//  - Create: makes the table and its indexes in one transaction, made only if they are not there,
//    one program at a time (an advisory lock), so a table that another program made meanwhile is
//    kept. Build: makes every index the layout wants that is missing or differs, then rebuilds
//    them all (REINDEX), and outside a frame refreshes the table's statistics (VACUUM ANALYZE).
//  - Send: "Recover=n" sets how many seconds a statement waits for a lock that another connection
//    holds (2 by default; 0 waits not at all) and answers the previous value. Any other command
//    answers ErrDriver, saying which there is.
//  - Positions: the record number ("7"), or by key k "k:7"; Reget reads them back.
//  - Scans: Set, then Next, read the rows after the place the scan stands at (the last record
//    read, by its key's values as stored and its rowid) a batch at a time; the batch is dropped
//    before a write, a Reget or a new Set, and before the program waits for the user, and the
//    next Next reads on from the place.
//  - Writes: a Put writes only the columns whose field bytes (or blob) differ from what the read
//    gave. A Put or Delete writes only while the row is still the one this connection read (every
//    column is its value as read, checked in the write's own statement); otherwise it answers
//    ErrRecordChanged, or ErrNoRecord when the row is gone. The record an Add wrote counts as read
//    as written.
//  - Holds: PropRecordHeld set to 1 locks the current record on the server (SELECT ... FOR UPDATE
//    NOWAIT) inside a transaction: the frame's when one is open, else one of the hold's own, which
//    a frame begun meanwhile takes over. Another connection that tries to hold or write that
//    record meanwhile gets ErrRecordHeld at once. Setting it to 0 ends the hold's own transaction
//    (it wrote nothing); a frame's end ends the hold with it.
//  - Transactions: Begin opens one and locks the table against other connections' writes (they
//    wait up to the Recover time, then answer ErrAccessDenied; a Begin that cannot have the lock
//    in that time answers ErrAccessDenied too).
//  - Lists: counts, ranges and skims read by key ranges (a row value compared with the place's),
//    never by offsets, with LIMIT.
//  - Statements are prepared on the server once per connection and kept.
//  - Collated keys: ordered by the server's ICU collation of the user's language (rt::Collation::
//    Language; "hr-HR-x-icu", else "hr-x-icu", else the root's "und-x-icu"), deterministic, so
//    only equal texts tie, as rt::Collation's do. A server without ICU collations, or a database
//    not in UTF-8, orders them by bytes. A collated key whose index for that collation is missing
//    (a table made before, or by a program of another language) answers ErrInvalidKey at Open,
//    and Build makes it, keeping the other indexes.
//  - A list's filter finds its part letter case and accents aside: both sides folded on the
//    server (pg_collations.h), as near to rt::Collation's finding as the server's functions go;
//    without ICU, or in a database not in UTF-8, ASCII letters' case aside only. A filtered read
//    folds every row its order reaches (no index serves "contains").
//  - Errors map onto the runtime's codes in one place (pg_connection.h), with the server's
//    SQLSTATE and text; a table without a column of the layout is ErrDriver, an index missing
//    or different from the layout's ErrInvalidKey.
//  - A per-thread file (`threaded`) opens a connection of its own in each thread that opens it,
//    with its own current record and reading order; otherwise all threads share one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/collation.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/postgres/pg_connection.h"
#include "runtime/data/postgres/pg_statements.h"
#include "runtime/data/record_layout.h"
#include "runtime/data/stored_values.h"
#include "runtime/data/table_file_driver.h"

namespace rt {
namespace postgres {

// Where a record stands in an order: its key's values as stored, then its rowid.
struct Place {
  std::vector<StoredValue> values;
  std::int64_t rowid;  // no initialiser, so that a Place can be made: TakePlace, PlaceAt set it
};

// One connection and what it reads: the whole file's, or one thread's of a per-thread file.
struct Session {
  Connection connection;
  Names names;
  std::int32_t mode = 0;
  std::int32_t orderKey = 0;
  std::int64_t current = 0;         // rowid of the current record, 0 = none
  std::vector<StoredValue> asRead;  // its columns as read (fields, then blobs)
  std::optional<Place> readFrom;    // the record Next goes on from; none = before the first
  Result batch;                     // the rows a scan read ahead
  int batchRow = 0;                 // the next of them
  bool batched = false;             // whether `batch` holds the scan's next rows
  bool framed = false;              // a transaction (Begin) is open
  bool held = false;                // the current record is locked on the server
  bool counted = false;             // the table's number of rows is kept (MakeCounter)
  std::map<std::int32_t, Value> stateValues;
  Parameters parameters;  // reused by every statement
};

}  // namespace postgres

class PostgresFileDriver final : public TableFileDriver<postgres::Session> {
 public:
  // Collated keys are ordered, and lists' filters find, as the server's collations of the language
  // of `collation` do (null: the user's language, rt::MakeCollation's).
  PostgresFileDriver(std::string location, RecordLayout layout, bool threaded = false,
                     std::shared_ptr<const Collation> collation = nullptr);
  ~PostgresFileDriver() override;

  // Whether `location` names a server rather than a file: a postgresql:// or postgres:// URI.
  static bool NamesServer(const std::string& location);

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
  using Session = postgres::Session;
  using Place = postgres::Place;

  // TableFileDriver
  bool Connected(const Session& session) const override { return session.connection.IsOpen(); }
  void Park(Session& session) const override { session.batched = false; }
  FileStatus RecordAsRead(Session& session) const override;

  FileStatus Connect(Session& session) const;
  FileStatus CheckSchema(Session& session) const;
  FileStatus IndexMatches(Session& session, std::size_t key, bool& matches) const;
  FileStatus ApplySettings(Session& session) const;
  // Which of the server's collations the session's collated keys order by and its finds fold by.
  FileStatus ChooseCollations(Session& session) const;
  // Runs `sql` with the session's parameters (which `bind` fills).
  FileStatus Run(Session& session, const std::string& sql, postgres::Result& result,
                 const std::function<void(postgres::Parameters&)>& bind,
                 postgres::Locks locks = postgres::Locks::File) const;
  // After a failure inside a transaction of the driver's own (a hold's), the server has ended
  // what it could do: the transaction is rolled back and the hold let go.
  void EndSpoiledTransaction(Session& session) const;
  void EndHold(Session& session) const;
  // A connection that may write: the session's when it is open for writing, else `spare`.
  FileStatus WritingSession(Session& spare, Session*& session);

  // Reads row `row` of `result` (rowid, fields, blobs) as the current record.
  void TakeRecord(Session& session, const postgres::Result& result, int row,
                  StoredRecord& record) const;
  // The columns of row `row` of `result` after its rowid (fields, then blobs), as columns_ reads
  // them.
  static auto RowColumns(const postgres::Result& result, int row) {
    return [&result, row](std::size_t column) {
      return result.View(row, static_cast<int>(column + 1));
    };
  }
  void TakePlace(Session& session) const;
  FileStatus PlaceAt(Session& session, std::int32_t key, const std::string& position,
                     std::optional<Place>& place) const;
  void BindPlace(postgres::Parameters& parameters, const Place& place) const;
  void BindRecord(postgres::Parameters& parameters, const StoredRecord& record,
                  std::vector<StoredValue>& stored) const;
  FileStatus Unwritten(Session& session) const;

  std::string location_;
  std::string language_;  // rt::Collation::Language
  std::int64_t waitSeconds_ = 2;
  std::int64_t beforeWaiting_ = 0;
};

}  // namespace rt
