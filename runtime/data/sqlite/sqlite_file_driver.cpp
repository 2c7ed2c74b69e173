/*
 * Opens, creates and rebuilds a data file kept as an SQLite table, and takes the driver's
 * settings. The constructor makes the fixed SQL texts from the layout; Open, Create and Build
 * refuse to run while the layout has a problem. A new connection gets its settings before its
 * schema is looked at, because the busy timeout governs how long that first read waits and the
 * indexes may name the taught collation. Open then checks the table against the layout and clears
 * the session's reading state, while Create and Build change the schema inside one write
 * transaction.
 */
#include "runtime/data/sqlite/sqlite_file_driver.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "runtime/core/before_waiting.h"
#include "runtime/core/error_state.h"
#include "runtime/data/sqlite/sqlite_statements.h"
#include "runtime/data/stored_values.h"

namespace rt {
namespace {

using sqlite::Database;
using sqlite::Failed;
using sqlite::Ok;
using sqlite::Statement;

// SQLite's own page limit: what "MaxPages=0" gives back.
constexpr std::int64_t kNoPageLimit = 1073741823;

// A path given as UTF-8 (as SQLite takes it) as the file system's path.
std::filesystem::path FileSystemPath(const std::string& path) {
  // Going through char8_t makes the library read the bytes as UTF-8 on every platform; plain char
  // would be taken in the native encoding, which on Windows is a code page.
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

bool FileExists(const std::string& path) {
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be looked at counts as
  // missing.
  return !path.empty() && std::filesystem::exists(FileSystemPath(path), error);
}

// Runs a statement that needs only text parameters; `rows` receives column 0 of each row.
FileStatus Ask(Database& database, const std::string& sql, const std::vector<std::string>& texts,
               std::vector<std::string>* rows = nullptr, bool* any = nullptr) {
  // A local statement, finalised on return, so no read stays open behind the answer. texts[0] goes
  // to parameter 1. Rows are appended to `rows`, and those taken before a failing step stay there.
  Statement statement;
  auto status = statement.Prepare(database, sql);
  if (!Ok(status)) return status;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    statement.Bind(static_cast<int>(i + 1), FieldValue{texts[i]});
  }
  if (any != nullptr) *any = false;
  for (bool row = true; row;) {
    status = statement.Step(row);
    if (!Ok(status)) return status;
    if (!row) break;
    if (any != nullptr) *any = true;
    if (rows != nullptr) rows->push_back(statement.Text(0));
  }
  return {};
}

// Runs `work` inside one write transaction: all of it is committed, or none.
template <class Work>
FileStatus InTransaction(Database& database, Work work) {
  // Taking the write lock here puts the wait for other writers before `work`. SQLite does not nest
  // BEGIN, so inside an open transaction this fails and `work` is not run.
  auto status = database.Execute("BEGIN IMMEDIATE");
  if (!Ok(status)) return status;
  status = work();
  if (Ok(status)) status = database.Execute("COMMIT");
  // A COMMIT that fails can leave the transaction open, so it is rolled back as well. The
  // rollback's own result is dropped to keep the first failure.
  if (!Ok(status)) database.Execute("ROLLBACK");
  return status;
}

// Whether the index the layout wants for `key` stands in the file as the layout describes it.
FileStatus IndexMatches(Database& database, const RecordLayout& layout, const KeyLayout& key,
                        bool& matches) {
  const auto name = sqlite::IndexName(layout, key);
  std::vector<std::string> unique;
  auto status = Ask(database, sqlite::IndexUniqueness(), {layout.table, name}, &unique);
  if (!Ok(status)) return status;
  std::vector<std::string> columns;
  status = Ask(database, sqlite::IndexColumns(), {name}, &columns);
  if (!Ok(status)) return status;
  std::vector<std::string> wanted;
  for (const auto index : key.fields) {
    const auto& field = layout.fields[static_cast<std::size_t>(index)];
    // The collation applies to the text fields of a collated key; its other fields are expected as
    // BINARY. With collation icu72_hr, a text field Name and a whole number No, `wanted` is "name
    // icu72_hr", "no binary".
    const bool collated =
        key.collated && !layout.collation.empty() && KindOf(field) == FieldKind::Text;
    wanted.push_back(Lower(field.name + " " + (collated ? layout.collation : "BINARY")));
  }
  std::transform(columns.begin(), columns.end(), columns.begin(), Lower);
  // A missing index gives no uniqueness row, so it counts as not matching while the status stays
  // good. The column lists are compared in order: the same fields in another sequence are a
  // different index.
  matches = unique.size() == 1 && (unique[0] == "1") == key.unique && columns == wanted;
  return {};
}

}  // namespace

SqliteFileDriver::SqliteFileDriver(std::string path, RecordLayout layout, bool threaded,
                                   std::shared_ptr<const Collation> collation)
    : TableFileDriver(std::move(layout), threaded, ColumnNames::CaseBlind),
      path_(std::move(path)),
      collation_(collation ? std::move(collation)
                           : std::shared_ptr<const Collation>(MakeCollation())) {
  // The collated keys' order has the collation's own name in SQLite.
  layout_.collation = collation_->Name();
  // The collation's name must be in the layout before these texts are made from it. With a faulty
  // layout they stay empty.
  if (layoutProblem_.empty()) {
    sql_ = {.insert = sqlite::Insert(layout_),
            .selectByRowid = sqlite::SelectByRowid(layout_),
            .checkedDelete = sqlite::CheckedDelete(layout_),
            .checkRecord = sqlite::CheckRecord(layout_)};
    // Record order goes in first so that key numbers index the list directly: three keys give four
    // texts, with key 2 at selectAll[2].
    sql_.selectAll.push_back(sqlite::SelectAll(layout_, nullptr));
    for (const auto& key : layout_.keys) sql_.selectAll.push_back(sqlite::SelectAll(layout_, &key));
  }
  // A scan holds the file's read lock while it steps; the program lets go of it before it waits
  // for the user, so others may write meanwhile.
  beforeWaiting_ = AddBeforeWaiting([this] {
    if (auto* session = Existing()) Park(*session);
  });
}

SqliteFileDriver::~SqliteFileDriver() {
  // The registered callback holds `this`, so it must be gone before the object is.
  RemoveBeforeWaiting(beforeWaiting_);
}

// These settings belong to a connection, not to the file, so they are applied to each one opened
// here and again when Send changes a value.
void SqliteFileDriver::ApplySettings(Database& database) const {
  database.Teach(collation_);
  // SQLite takes milliseconds: the default 2 becomes 2000. Send caps the seconds at 86400, and
  // 86,400,000 still fits 32 bits.
  database.SetBusyTimeout(static_cast<std::int32_t>(busySeconds_ * 1000));
  // Zero must be sent as SQLite's full limit, or a smaller limit set earlier on this connection
  // would stay in force.
  const auto pages = maxPages_ > 0 ? maxPages_ : kNoPageLimit;
  database.Execute("PRAGMA max_page_count = " + std::to_string(pages));
}

// Goes from table to columns to indexes and answers the first mismatch. Columns the layout does
// not name are accepted. An index that is missing or different gives ErrInvalidKey, which Build
// can put right; a missing column it cannot.
FileStatus SqliteFileDriver::CheckSchema(Database& database) const {
  bool exists = false;
  auto status = Ask(database, sqlite::TableExists(), {layout_.table}, nullptr, &exists);
  if (!Ok(status)) return status;
  if (!exists) return Failed(ErrFileNotFound);
  std::vector<std::string> columns;
  status = Ask(database, sqlite::TableColumns(), {layout_.table}, &columns);
  if (!Ok(status)) return status;
  std::set<std::string> present;
  for (const auto& column : columns) present.insert(Lower(column));
  const auto lacks = [&](const std::string& name) { return !present.contains(Lower(name)); };
  for (const auto& field : layout_.fields) {
    if (lacks(field.name))
      return sqlite::DriverFailure(layout_.table + " has no column " + field.name);
  }
  for (const auto& blob : layout_.blobs) {
    if (lacks(blob)) return sqlite::DriverFailure(layout_.table + " has no column " + blob);
  }
  for (const auto& key : layout_.keys) {
    bool matches = false;
    status = IndexMatches(database, layout_, key, matches);
    if (!Ok(status)) return status;
    if (!matches) return Failed(ErrInvalidKey);
  }
  return {};
}

FileStatus SqliteFileDriver::Open(std::int32_t mode) {
  if (!layoutProblem_.empty()) return sqlite::DriverFailure("layout: " + layoutProblem_);
  auto& session = Current();
  if (session.database.IsOpen()) return Failed(ErrAlreadyOpen);
  if (!FileExists(path_)) return Failed(ErrFileNotFound);

  // By the header's values, mode 0x22 asks for writing (its low bits are 2) and for denying write
  // (0x22 & 0xF0 is 0x20).
  const bool write = (mode & kOpenWriteBits) != 0;
  const auto sharing = mode & kOpenSharingBits;
  const bool denyAll = sharing == kOpenDenyAll || sharing == kOpenDenyRead;
  auto& database = session.database;
  auto status =
      database.Open(path_, write ? Database::Access::ReadWrite : Database::Access::ReadOnly);
  // Closing on failure lets a later Open try again instead of answering ErrAlreadyOpen. The status
  // is held by value, so its text outlives the connection.
  const auto fail = [&database](FileStatus failure) {
    database.Close();
    return failure;
  };
  if (!Ok(status)) return fail(status);
  ApplySettings(database);
  if (denyAll || sharing == kOpenDenyWrite) {
    // Set before the schema is read, so that the lock taken by that read is already one that is
    // kept.
    status = database.Execute("PRAGMA locking_mode = EXCLUSIVE");
    if (!Ok(status)) return fail(status);
  }
  // Reading the schema takes the file's first lock: a file that another process holds answers
  // here.
  status = CheckSchema(database);
  if (!Ok(status)) return fail(status);
  // Asked after CheckSchema because SQLite knows this once the file has been read.
  if (write && database.ReadOnly()) return fail(Failed(ErrAccessDenied));
  // Denying all others takes the exclusive lock now; exclusive locking mode keeps it.
  if (denyAll && write) {
    status = database.Execute("BEGIN EXCLUSIVE; COMMIT");
    if (!Ok(status)) return fail(status);
  }
  // Nothing of an earlier opening may remain: with `readFrom` empty the first Next starts before
  // the first record. Values kept by SetStateValue are not cleared.
  session.mode = mode;
  session.orderKey = 0;
  session.current = 0;
  session.scan = nullptr;
  session.onCurrent = false;
  session.asRead.clear();
  session.readFrom.reset();
  session.framed = false;
  return {};
}

FileStatus SqliteFileDriver::Create() {
  if (!layoutProblem_.empty()) return sqlite::DriverFailure("layout: " + layoutProblem_);
  if (Current().database.IsOpen()) return Failed(ErrAlreadyOpen);
  // A connection of its own, closed on return: the file is created but not left open, and the
  // caller still has to call Open.
  Database database;
  auto status = database.Open(path_, Database::Access::Create);
  if (!Ok(status)) {
    // A folder that is not there is a missing file to the caller; one that refuses is access.
    const auto folder = FileSystemPath(path_).parent_path();
    std::error_code error;
    // A bare file name has an empty parent path, which means the current folder, so SQLite's own
    // status is returned for it.
    if (!folder.empty() && !std::filesystem::exists(folder, error)) return Failed(ErrFileNotFound);
    return status;
  }
  ApplySettings(database);
  return InTransaction(database, [&] {
    auto done = database.Execute(sqlite::CreateTable(layout_));
    for (const auto& key : layout_.keys) {
      // After a failure the remaining indexes are skipped and `done` carries the failure out,
      // which rolls back the table too.
      if (Ok(done)) done = database.Execute(sqlite::CreateIndex(layout_, key));
    }
    return done;
  });
}

// `database` points either at the session's connection or at `spare`, so the caller must keep
// `spare` alive while using it. A file open for writing reuses its own connection, since a second
// one could be shut out by the locks the first holds.
FileStatus SqliteFileDriver::WritingConnection(Database& spare, Database*& database) {
  auto& session = Current();
  if (session.database.IsOpen() && (session.mode & kOpenWriteBits) != 0) {
    database = &session.database;
    return {};
  }
  if (!FileExists(path_)) return Failed(ErrFileNotFound);
  auto status = spare.Open(path_, Database::Access::ReadWrite);
  if (!Ok(status)) return status;
  ApplySettings(spare);
  database = &spare;
  return {};
}

FileStatus SqliteFileDriver::Build() {
  if (!layoutProblem_.empty()) return sqlite::DriverFailure("layout: " + layoutProblem_);
  Database spare;
  Database* database = nullptr;
  auto status = WritingConnection(spare, database);
  if (!Ok(status)) return status;
  bool exists = false;
  status = Ask(*database, sqlite::TableExists(), {layout_.table}, nullptr, &exists);
  if (!Ok(status)) return status;
  if (!exists) return Failed(ErrFileNotFound);
  // Dropping and making indexes in one transaction means a failure, such as duplicate values under
  // a unique key, brings the old index back.
  return InTransaction(*database, [&] {
    FileStatus done;
    for (const auto& key : layout_.keys) {
      bool matches = false;
      done = IndexMatches(*database, layout_, key, matches);
      if (Ok(done) && !matches) done = database->Execute(sqlite::DropIndex(layout_, key));
      if (Ok(done) && !matches) done = database->Execute(sqlite::CreateIndex(layout_, key));
      if (!Ok(done)) return done;
    }
    // Comes last and also covers the indexes that matched, whose definition was right but whose
    // contents may be damaged.
    return database->Execute(sqlite::Reindex(layout_));
  });
}

FileStatus SqliteFileDriver::Send(const std::string& command, std::string& reply) {
  // Without "=" the position is npos, and substr(0, npos) is the whole command, so a bare name
  // passes through the same lookup.
  const auto equals = command.find('=');
  const auto name = Lower(command.substr(0, equals));
  std::int64_t* setting = nullptr;
  if (name == "recover") setting = &busySeconds_;
  if (name == "maxpages") setting = &maxPages_;
  if (setting == nullptr) {
    return sqlite::DriverFailure("the SQLite driver has no command \"" + command.substr(0, equals) +
                                 "\"; it knows Recover=seconds and MaxPages=pages");
  }
  // The old value is answered before the new one is read: "Recover=5" on a fresh driver replies
  // "2". A malformed number fails with `reply` already set and the setting unchanged.
  reply = std::to_string(*setting);
  if (equals == std::string::npos) return {};
  const auto number = CommandNumber(std::string_view(command).substr(equals + 1));
  if (!number) {
    return sqlite::DriverFailure(command.substr(0, equals) + "= takes a whole number, not \"" +
                                 command.substr(equals + 1) + "\"");
  }
  *setting = std::clamp<std::int64_t>(*number, 0, setting == &busySeconds_ ? 86400 : kNoPageLimit);
  // Reaches the current session's connection at once; another thread's connection takes the value
  // when ApplySettings next runs for it.
  if (auto& session = Current(); session.database.IsOpen()) ApplySettings(session.database);
  return {};
}

FileStatus SqliteFileDriver::SetStateValue(std::int32_t property, const Value& value) {
  // A later value for the same property replaces the earlier one.
  Current().stateValues[property] = value;
  return {};
}

}  // namespace rt
