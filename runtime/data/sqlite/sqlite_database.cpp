/*
 * Carries calls between the runtime and SQLite, turning result codes into FileStatus and columns
 * into ValueView. A Database owns the connection, the collation that SQLite's callbacks point to,
 * and a cache of statements keyed by their SQL text. Open comes first, then Teach before SQL that
 * names the collation or holds_text is prepared; after that a statement is prepared, bound,
 * stepped and reset. Statements report failures through their Database, so they must not outlive
 * it.
 */
#include "runtime/data/sqlite/sqlite_database.h"

#include <sqlite3.h>

#include <utility>

#include "runtime/core/error_state.h"
#include "runtime/data/sqlite/sqlite_statements.h"

namespace rt::sqlite {
namespace {

// SQLite passes lengths in bytes and texts that need not end in a zero, so the sizes have to
// travel with the pointers. `collation` is the raw pointer that Teach registered.
int CompareTexts(void* collation, int sizeA, const void* a, int sizeB, const void* b) {
  return static_cast<const Collation*>(collation)->Compare(
      {static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
      {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

// The text is asked for before its size: sqlite3_value_text may convert the value to UTF-8, and
// sqlite3_value_bytes then counts the converted form. NULL gives an empty view.
std::string_view TextOf(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return {text == nullptr ? "" : text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

// holds_text(part, text...): the finder of `part` is made once per statement and kept as the
// part's auxiliary data.
void HoldsText(sqlite3_context* context, int count, sqlite3_value** values) {
  // The function is registered for any number of arguments, so a call with none reaches this point
  // and has no values[0].
  if (count < 1) return sqlite3_result_int(context, 0);
  // SQLite keeps auxiliary data just for an argument that is constant through the run, such as a
  // bound parameter. For a varying `part` this is null on later rows too, and a finder is made
  // again.
  auto* finder = static_cast<TextFinder*>(sqlite3_get_auxdata(context, 0));
  std::unique_ptr<TextFinder> made;
  if (finder == nullptr) {
    const auto* collation = static_cast<const Collation*>(sqlite3_user_data(context));
    made = collation->Finder(TextOf(values[0]));
    finder = made.get();
  }
  bool found = false;
  for (int i = 1; i < count && !found; ++i) {
    // NULL is ruled out before TextOf, which would turn it into an empty text and have it
    // searched.
    found = sqlite3_value_type(values[i]) != SQLITE_NULL && finder->FoundIn(TextOf(values[i]));
  }
  sqlite3_result_int(context, found ? 1 : 0);
  // SQLite may drop the data at once, so it is handed over only after its last use here.
  if (made) {
    sqlite3_set_auxdata(context, 0, made.release(),
                        [](void* kept) { delete static_cast<TextFinder*>(kept); });
  }
}

}  // namespace

FileStatus DriverFailure(std::string text) {
  return {
      .code = ErrDriver, .driverCode = std::to_string(SQLITE_ERROR), .driverText = std::move(text)};
}

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xFF is 5, SQLITE_BUSY, so it answers ErrAccessDenied like a plain busy file.
FileStatus Database::StatusOf(int result) const {
  switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return {.code = ErrAccessDenied};
    default:
      break;
  }
  // Compared whole, not by the low byte: 779 & 0xFF is 11, plain SQLITE_CORRUPT, and other damage
  // must not pass for an index that a rebuild would mend.
  if (result == SQLITE_CORRUPT_INDEX) return {.code = ErrInvalidKey};
  // The connection's message belongs to its last call; without one, SQLite's text for the code.
  const char* message = connection_ ? sqlite3_errmsg(connection_.get()) : sqlite3_errstr(result);
  return {.code = ErrDriver, .driverCode = std::to_string(result), .driverText = message};
}

Database::Database() = default;
Database::~Database() {
  Close();
}

// The collation goes last because the connection holds a bare pointer to it. Pointers handed out
// by Prepared dangle after this. Closing twice does no harm.
void Database::Close() {
  // Statements are finalised before their connection closes.
  statements_.clear();
  connection_.reset();
  taught_.reset();
}

// One SQL text has one statement, so asking for it again ends a run still in progress under the
// same text. Resetting keeps the old bindings, so a parameter not bound anew would carry its last
// value.
Statement* Database::Prepared(const std::string& sql, FileStatus& status) {
  auto& kept = statements_[sql];
  if (kept) {
    kept->Reset();
    status = {};
    return kept.get();
  }
  auto statement = std::make_unique<Statement>();
  status = statement->Prepare(*this, sql);
  if (status.code != ErrNone) {
    // The empty slot made by the lookup is removed, so the next call tries to prepare again.
    // `kept` refers into that slot and must not be touched afterwards.
    statements_.erase(sql);
    return nullptr;
  }
  kept = std::move(statement);
  return kept.get();
}

void Database::Closer::operator()(sqlite3* connection) const {
  // Statements are finalised before their connection closes; close_v2 waits for any that are not.
  sqlite3_close_v2(connection);
}

FileStatus Database::Open(const std::string& path, Access access) {
  int flags = SQLITE_OPEN_READONLY;
  if (access == Access::ReadWrite) flags = SQLITE_OPEN_READWRITE;
  if (access == Access::Create) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &opened, flags, nullptr);
  // SQLite hands back a connection even when the open failed; it carries the message.
  connection_.reset(opened);
  if (result != SQLITE_OK) {
    // The status copies the message out before Close frees the connection that holds it.
    auto status = StatusOf(result);
    Close();
    return status;
  }
  // Without extended codes StatusOf would see plain SQLITE_CORRUPT and could not recognise a
  // corrupt index.
  sqlite3_extended_result_codes(opened, 1);
  return {};
}

bool Database::ReadOnly() const {
  // SQLite answers -1 for an unknown database name, so the test is for 1 and not for nonzero.
  return sqlite3_db_readonly(connection_.get(), "main") == 1;
}

void Database::SetBusyTimeout(std::int32_t milliseconds) {
  // Zero turns waiting off: a held file then fails at once.
  sqlite3_busy_timeout(connection_.get(), milliseconds);
}

// Needs an open connection and a collation that is not null. SQLite receives a bare pointer and no
// destructor, since `taught_` is the owner.
void Database::Teach(std::shared_ptr<const Collation> collation) {
  taught_ = std::move(collation);
  auto* known = const_cast<Collation*>(taught_.get());  // SQLite's user data is not const
  sqlite3_create_collation_v2(connection_.get(), taught_->Name().c_str(), SQLITE_UTF8, known,
                              CompareTexts, nullptr);
  sqlite3_create_function_v2(connection_.get(), std::string(kHoldsText).c_str(), -1,
                             SQLITE_UTF8 | SQLITE_DETERMINISTIC, known, HoldsText, nullptr, nullptr,
                             nullptr);
}

FileStatus Database::Execute(const std::string& sql) {
  // sqlite3_exec runs statements separated by semicolons in turn and stops at the first failure,
  // so in "BEGIN EXCLUSIVE; COMMIT" a refused BEGIN leaves COMMIT unrun.
  return StatusOf(sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, nullptr));
}

std::int64_t Database::LastRowid() const {
  return sqlite3_last_insert_rowid(connection_.get());
}

// Counts the rows of the latest finished INSERT, UPDATE or DELETE on the connection, so read it
// before another write runs.
std::int64_t Database::Changes() const {
  return sqlite3_changes64(connection_.get());
}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

// Keeps a pointer to `database` for later error messages. After a failure the statement is empty.
FileStatus Statement::Prepare(Database& database, const std::string& sql) {
  database_ = &database;
  sqlite3_stmt* prepared = nullptr;
  const int result = sqlite3_prepare_v2(database.connection_.get(), sql.data(),
                                        static_cast<int>(sql.size()), &prepared, nullptr);
  statement_.reset(prepared);
  return database.StatusOf(result);
}

void Statement::Bind(int parameter, const FieldValue& value) {
  auto* statement = statement_.get();
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(statement, parameter, *whole);
  } else if (const auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, parameter, *real);
  } else {
    const auto& text = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller may pass a
    // temporary, as the driver's Ask does.
    sqlite3_bind_text64(statement, parameter, text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
  }
}

void Statement::BindBlob(int parameter, std::string_view bytes) {
  // A null pointer would bind NULL; an empty blob stays a blob.
  static const char kNothing = 0;
  sqlite3_bind_blob64(statement_.get(), parameter, bytes.empty() ? &kNothing : bytes.data(),
                      bytes.size(), SQLITE_TRANSIENT);
}

// Binds by the kind that View reports, so a value read from a row goes back under the same storage
// class: an integer 5 is not turned into the text "5".
void Statement::Bind(int parameter, const ValueView& value) {
  auto* statement = statement_.get();
  switch (value.kind) {
    case StoredKind::Null:
      sqlite3_bind_null(statement, parameter);
      return;
    case StoredKind::Integer:
      sqlite3_bind_int64(statement, parameter, value.integer);
      return;
    case StoredKind::Real:
      sqlite3_bind_double(statement, parameter, value.real);
      return;
    case StoredKind::Text:
      sqlite3_bind_text64(statement, parameter, value.bytes.data(), value.bytes.size(),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
      return;
    case StoredKind::Blob:
      BindBlob(parameter, value.bytes);
      return;
  }
}

// `row` is false both at the end and on failure; the status tells the two apart.
FileStatus Statement::Step(bool& row) {
  const int result = sqlite3_step(statement_.get());
  row = result == SQLITE_ROW;
  return database_->StatusOf(result);
}

FileStatus Statement::Run() {
  bool row = false;
  auto status = Step(row);
  // The status, with its message, is already copied. Resetting ends the statement's hold on the
  // file and repeats a failed step's code, which is therefore ignored.
  sqlite3_reset(statement_.get());
  return status;
}

void Statement::Reset() {
  sqlite3_reset(statement_.get());
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

// Returns a copy that outlives the next Step. NULL and an empty text both come back empty; View
// tells them apart.
std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_.get(), column);
  const auto size = sqlite3_column_bytes(statement_.get(), column);
  return text == nullptr
             ? std::string{}
             : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

ValueView Statement::View(int column) const {
  // One call takes the connection's mutex; the value's own calls do not. A connection is used by
  // one thread at a time, so the value is read safely.
  auto* value = sqlite3_column_value(statement_.get(), column);
  // The type is asked before the value is fetched, because fetching may convert it.
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return {.kind = StoredKind::Integer, .integer = sqlite3_value_int64(value)};
    case SQLITE_FLOAT:
      return {.kind = StoredKind::Real, .real = sqlite3_value_double(value)};
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
      return {.kind = StoredKind::Text, .bytes = {text == nullptr ? "" : text, size}};
    }
    case SQLITE_BLOB: {
      // SQLite gives a null pointer for a blob of no bytes; the kind stays Blob with size 0.
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
      return {.kind = StoredKind::Blob, .bytes = {bytes == nullptr ? "" : bytes, size}};
    }
    default:
      return {};
  }
}

}  // namespace rt::sqlite
