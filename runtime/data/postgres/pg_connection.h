#pragma once
// A thin seam over libpq: a connection, the results of its statements, the parameters they take,
// and the one place that turns the server's errors into the runtime's file statuses. It is the
// only code that sees <libpq-fe.h>.
//
// Errors map onto the runtime's codes as the file controller's fallbacks expect them (the
// server's SQLSTATE, then its own text, go into the detail of every failure):
//   the server does not answer (no connection could be made)          -> ErrDriver, "08001"
//   the server answered but refused the login (password, role, database,
//     no entry for this client), or refused the table (42501)          -> ErrAccessDenied
//   the table is missing (42P01 undefined_table)                      -> ErrFileNotFound
//   a lock not had in time (55P03), a serialization failure (40001), a
//     deadlock (40P01), a statement timeout (57014), a write in a
//     read-only transaction (25006)                                   -> ErrAccessDenied
//   55P03 where the statement locks one record only (Locks::Record)   -> ErrRecordHeld
//   a unique-key clash (23505) and every other failure                -> ErrDriver
// A password never reaches a text: libpq's own messages hold none, and a connection string is
// shown only through Shown(), which leaves it out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/data/file_driver.h"
#include "runtime/data/stored_values.h"

struct pg_conn;
struct pg_result;

namespace rt::postgres {

// What a failing statement was locking, which decides what a lock not had means.
enum class Locks { File, Record };

// A failure that the server did not report (a table without a column the layout names, an unknown
// driver command): ErrDriver with this text.
FileStatus DriverFailure(std::string text);

// `location` (a postgresql:// URI or a key=value connection string) as it may be shown: user,
// host, port and database only, never a password; the text as given when libpq cannot read it
// and it holds no "password" or ":...@".
std::string Shown(const std::string& location);

// `location` without the password it holds, every other setting kept (as a key=value connection
// string); none when it holds no password (or libpq cannot read it). For a program that takes no
// password from its command line or its profile: libpq's password file or environment serve.
std::optional<std::string> WithoutPassword(const std::string& location);

// The values of one statement's parameters, $1 first. Numbers travel as text, texts and blobs as
// their bytes.
class Parameters {
 public:
  void Clear();
  void Add(const ValueView& value);
  void Add(std::int64_t number);
  void Add(const FieldValue& value);
  void AddBlob(std::string_view bytes);
  int Count() const { return static_cast<int>(used_); }

 private:
  friend class Connection;
  struct Bytes {
    std::string text;
    bool null = false;
    bool binary = false;
  };
  std::vector<Bytes> bytes_;
  std::size_t used_ = 0;  // the entries in use; the rest keep their buffers for the next statement
  Bytes& Next();
};

// The rows a statement gave, in libpq's binary form.
class Result {
 public:
  Result();
  ~Result();
  Result(Result&&) noexcept;
  Result& operator=(Result&&) noexcept;

  int Rows() const;
  // The value at a row and a column (from 0) as the server stores it; its bytes live as long as
  // the result. Numbers of every width come as Integer or Real, bytea as Blob, anything else as
  // Text.
  ValueView View(int row, int column) const;
  std::int64_t Integer(int row, int column) const;
  bool Boolean(int row, int column) const;
  std::string Text(int row, int column) const;

 private:
  friend class Connection;
  struct Clearer {
    void operator()(pg_result* result) const;
  };
  std::unique_ptr<pg_result, Clearer> result_;
};

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  FileStatus Open(const std::string& location);
  void Close();
  bool IsOpen() const { return connection_ != nullptr; }
  // Whether a transaction is open on the server (one that failed included).
  bool InTransaction() const;
  // Whether that transaction failed: the server takes nothing in it but its rollback.
  bool TransactionFailed() const;
  // An identifier quoted for the server (PQescapeIdentifier); empty when it cannot be.
  std::string Quote(std::string_view identifier) const;

  // Runs statements that take no parameters; the rows are dropped.
  FileStatus Execute(const std::string& sql, Locks locks = Locks::File);
  // Runs `sql`, prepared on the server the first time this connection runs it and kept until the
  // connection closes, with `parameters`; `result` receives its rows.
  FileStatus Run(const std::string& sql, const Parameters& parameters, Result& result,
                 Locks locks = Locks::File);
  // The rows a statement wrote (UPDATE, DELETE, INSERT) as the last Run answered.
  static std::int64_t Changes(const Result& result);

 private:
  FileStatus StatusOf(const pg_result* result, Locks locks) const;
  FileStatus Unreached() const;
  struct Finisher {
    void operator()(pg_conn* connection) const;
  };
  std::unique_ptr<pg_conn, Finisher> connection_;
  std::string location_;
  std::unordered_map<std::string, std::string> prepared_;  // statement text -> its name
};

}  // namespace rt::postgres
