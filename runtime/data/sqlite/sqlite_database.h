#pragma once
// A thin seam over SQLite's C interface: a connection, a prepared statement, and the one place
// that turns SQLite's result codes and messages into the runtime's file statuses. It is the only
// code that sees <sqlite3.h>.
//
// Result codes map onto the runtime's errors as the file controller's fallbacks expect them:
//   SQLITE_BUSY, SQLITE_LOCKED (another connection or process holds the file)  -> ErrAccessDenied
//   SQLITE_READONLY, SQLITE_PERM, SQLITE_AUTH, SQLITE_CANTOPEN (access refused) -> ErrAccessDenied
//   SQLITE_CORRUPT_INDEX (an index must be rebuilt)                             -> ErrInvalidKey
//   anything else -> ErrDriver with SQLite's extended code in decimal and its message.
// A missing file is found before SQLite is asked, by the driver.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/core/collation.h"
#include "runtime/core/error_state.h"
#include "runtime/data/field_values.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/stored_values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt::sqlite {

using rt::StoredKind;
using rt::StoredValue;
using rt::ValueView;

class Statement;

// A failure that SQLite did not report (a table without a column the layout names, an unknown
// driver command): ErrDriver with SQLite's generic error code and this text.
FileStatus DriverFailure(std::string text);
// Whether an operation was done; a failure with one of the runtime's codes.
inline bool Ok(const FileStatus& status) {
  return status.code == ErrNone;
}
inline FileStatus Failed(std::int32_t code) {
  return {.code = code};
}

class Database {
 public:
  enum class Access { ReadOnly, ReadWrite, Create };

  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  FileStatus Open(const std::string& path, Access access);
  void Close();
  bool IsOpen() const { return connection_ != nullptr; }
  // True when SQLite opened the file read-only although writing was asked for (the file is
  // write-protected, or its format lets this SQLite only read it). Known once the file was read.
  bool ReadOnly() const;
  void SetBusyTimeout(std::int32_t milliseconds);
  // Makes `collation` known to this connection: as the SQL collation of its name, and as the SQL
  // function holds_text(part, text...), 1 when one of the texts holds `part` as the collation
  // finds (NULL texts hold nothing). The connection keeps `collation` until it closes.
  void Teach(std::shared_ptr<const Collation> collation);
  // Runs statements that take no parameters and give no rows.
  FileStatus Execute(const std::string& sql);
  std::int64_t LastRowid() const;
  std::int64_t Changes() const;

  // The status of a result code, with this connection's message.
  FileStatus StatusOf(int result) const;

  // This connection's statement of `sql`, prepared on first use and kept until the connection
  // closes; null when it does not prepare (`status` says why). It comes back reset, its
  // parameters to be bound anew.
  Statement* Prepared(const std::string& sql, FileStatus& status);

 private:
  friend class Statement;
  struct Closer {
    void operator()(sqlite3* connection) const;
  };
  std::shared_ptr<const Collation> taught_;  // what the connection calls, kept while it is open
  std::unique_ptr<sqlite3, Closer> connection_;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

class Statement {
 public:
  // Prepare() must answer ErrNone before the statement is used.
  FileStatus Prepare(Database& database, const std::string& sql);

  // Parameters count from 1.
  void Bind(int parameter, const FieldValue& value);
  void BindBlob(int parameter, std::string_view bytes);
  void Bind(int parameter, const ValueView& value);
  // Takes the next row: `row` is true while there is one.
  FileStatus Step(bool& row);
  // Runs a statement that gives no rows.
  FileStatus Run();
  // Ends the statement's run (and the read it holds); it may then be stepped again from the start.
  void Reset();

  // Columns count from 0.
  std::int64_t Integer(int column) const;
  std::string Text(int column) const;
  // The column exactly as stored, valid until the statement moves on.
  ValueView View(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  const Database* database_ = nullptr;
  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

}  // namespace rt::sqlite
