#include "runtime/data/sqlite/sqlite_file_driver.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <utility>

#include "runtime/core/before_waiting.h"
#include "runtime/core/error_state.h"
#include "runtime/data/record_position.h"
#include "runtime/data/sqlite/sqlite_statements.h"
#include "runtime/data/stored_values.h"

namespace rt {
namespace {

using sqlite::Database;
using sqlite::Statement;

// SQLite's own page limit: what "MaxPages=0" gives back.
constexpr std::int64_t kNoPageLimit = 1073741823;

bool Ok(const FileStatus& status) {
  return status.code == ErrNone;
}
FileStatus Failed(std::int32_t code) {
  return {.code = code};
}

// A path given as UTF-8 (as SQLite takes it) as the file system's path.
std::filesystem::path FileSystemPath(const std::string& path) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(FileSystemPath(path), error);
}

// Runs a statement that needs only text parameters; `rows` receives column 0 of each row.
FileStatus Ask(Database& database, const std::string& sql, const std::vector<std::string>& texts,
               std::vector<std::string>* rows = nullptr, bool* any = nullptr) {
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
  auto status = database.Execute("BEGIN IMMEDIATE");
  if (!Ok(status)) return status;
  status = work();
  if (Ok(status)) status = database.Execute("COMMIT");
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
    const bool collated =
        key.collated && !layout.collation.empty() && KindOf(field) == FieldKind::Text;
    wanted.push_back(Lower(field.name + " " + (collated ? layout.collation : "BINARY")));
  }
  std::transform(columns.begin(), columns.end(), columns.begin(), Lower);
  matches = unique.size() == 1 && (unique[0] == "1") == key.unique && columns == wanted;
  return {};
}

// What a layout lacks for this driver beyond what every driver needs: no column may take the name
// of the record number's.
std::string SqliteLayoutProblem(const RecordLayout& layout) {
  auto problem = LayoutProblem(layout);
  const auto isRowid = [](const std::string& name) { return Lower(name) == "rowid"; };
  if (problem.empty() && (std::any_of(layout.fields.begin(), layout.fields.end(),
                                      [&](const FieldLayout& f) { return isRowid(f.name); }) ||
                          std::any_of(layout.blobs.begin(), layout.blobs.end(), isRowid))) {
    problem = "rowid is the column of the record number";
  }
  return problem;
}

// The whole number a command's value spells.
std::optional<std::int64_t> CommandNumber(std::string_view text) {
  std::int64_t number = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
  return number;
}

// The layout with the name its collated keys' order has in SQLite: the collation's own.
RecordLayout Collated(RecordLayout layout, const Collation& collation) {
  layout.collation = collation.Name();
  return layout;
}

}  // namespace

SqliteFileDriver::SqliteFileDriver(std::string path, RecordLayout layout, bool threaded,
                                   std::shared_ptr<const Collation> collation)
    : path_(std::move(path)),
      collation_(collation ? std::move(collation)
                           : std::shared_ptr<const Collation>(MakeCollation())),
      layout_(Collated(std::move(layout), *collation_)),
      threaded_(threaded),
      layoutProblem_(SqliteLayoutProblem(layout_)),
      recordSize_(static_cast<std::size_t>(RecordSize(layout_))),
      shared_(threaded ? nullptr : std::make_unique<Session>()) {
  if (layoutProblem_.empty()) {
    sql_ = {.insert = sqlite::Insert(layout_),
            .selectByRowid = sqlite::SelectByRowid(layout_),
            .checkedDelete = sqlite::CheckedDelete(layout_),
            .checkRecord = sqlite::CheckRecord(layout_)};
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
  RemoveBeforeWaiting(beforeWaiting_);
}

std::int32_t SqliteFileDriver::KeyCount() const {
  return static_cast<std::int32_t>(layout_.keys.size());
}

std::int32_t SqliteFileDriver::BlobCount() const {
  return static_cast<std::int32_t>(layout_.blobs.size());
}

SqliteFileDriver::Session& SqliteFileDriver::Current() const {
  if (!threaded_) return *shared_;
  const std::lock_guard lock(sessionsLock_);
  auto& session = sessions_[std::this_thread::get_id()];
  if (!session) session = std::make_unique<Session>();
  return *session;
}

SqliteFileDriver::Session* SqliteFileDriver::Existing() const {
  if (!threaded_) return shared_.get();
  const std::lock_guard lock(sessionsLock_);
  const auto found = sessions_.find(std::this_thread::get_id());
  return found == sessions_.end() ? nullptr : found->second.get();
}

FileStatus SqliteFileDriver::Writable(const Session& session) const {
  if (!session.database.IsOpen()) return Failed(ErrNotOpen);
  if ((session.mode & kOpenWriteBits) == 0) return Failed(ErrAccessDenied);
  return {};
}

void SqliteFileDriver::ApplySettings(Database& database) const {
  database.Teach(*collation_);
  database.SetBusyTimeout(static_cast<std::int32_t>(busySeconds_ * 1000));
  const auto pages = maxPages_ > 0 ? maxPages_ : kNoPageLimit;
  database.Execute("PRAGMA max_page_count = " + std::to_string(pages));
}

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

  const bool write = (mode & kOpenWriteBits) != 0;
  const auto sharing = mode & kOpenSharingBits;
  const bool denyAll = sharing == kOpenDenyAll || sharing == kOpenDenyRead;
  auto& database = session.database;
  auto status =
      database.Open(path_, write ? Database::Access::ReadWrite : Database::Access::ReadOnly);
  const auto fail = [&database](FileStatus failure) {
    database.Close();
    return failure;
  };
  if (!Ok(status)) return fail(status);
  ApplySettings(database);
  if (denyAll || sharing == kOpenDenyWrite) {
    status = database.Execute("PRAGMA locking_mode = EXCLUSIVE");
    if (!Ok(status)) return fail(status);
  }
  // Reading the schema takes the file's first lock: a file that another process holds answers
  // here.
  status = CheckSchema(database);
  if (!Ok(status)) return fail(status);
  if (write && database.ReadOnly()) return fail(Failed(ErrAccessDenied));
  // Denying all others takes the exclusive lock now; exclusive locking mode keeps it.
  if (denyAll && write) {
    status = database.Execute("BEGIN EXCLUSIVE; COMMIT");
    if (!Ok(status)) return fail(status);
  }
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
  Database database;
  auto status = database.Open(path_, Database::Access::Create);
  if (!Ok(status)) {
    // A folder that is not there is a missing file to the caller; one that refuses is access.
    const auto folder = FileSystemPath(path_).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::exists(folder, error)) return Failed(ErrFileNotFound);
    return status;
  }
  ApplySettings(database);
  return InTransaction(database, [&] {
    auto done = database.Execute(sqlite::CreateTable(layout_));
    for (const auto& key : layout_.keys) {
      if (Ok(done)) done = database.Execute(sqlite::CreateIndex(layout_, key));
    }
    return done;
  });
}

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
  return InTransaction(*database, [&] {
    FileStatus done;
    for (const auto& key : layout_.keys) {
      bool matches = false;
      done = IndexMatches(*database, layout_, key, matches);
      if (Ok(done) && !matches) done = database->Execute(sqlite::DropIndex(layout_, key));
      if (Ok(done) && !matches) done = database->Execute(sqlite::CreateIndex(layout_, key));
      if (!Ok(done)) return done;
    }
    return database->Execute(sqlite::Reindex(layout_));
  });
}

FileStatus SqliteFileDriver::Send(const std::string& command, std::string& reply) {
  const auto equals = command.find('=');
  const auto name = Lower(command.substr(0, equals));
  std::int64_t* setting = nullptr;
  if (name == "recover") setting = &busySeconds_;
  if (name == "maxpages") setting = &maxPages_;
  if (setting == nullptr) {
    return sqlite::DriverFailure("the SQLite driver has no command \"" + command.substr(0, equals) +
                                 "\"; it knows Recover=seconds and MaxPages=pages");
  }
  reply = std::to_string(*setting);
  if (equals == std::string::npos) return {};
  const auto number = CommandNumber(std::string_view(command).substr(equals + 1));
  if (!number) {
    return sqlite::DriverFailure(command.substr(0, equals) + "= takes a whole number, not \"" +
                                 command.substr(equals + 1) + "\"");
  }
  *setting = std::clamp<std::int64_t>(*number, 0, setting == &busySeconds_ ? 86400 : kNoPageLimit);
  if (auto& session = Current(); session.database.IsOpen()) ApplySettings(session.database);
  return {};
}

void SqliteFileDriver::BindRecord(Statement& statement, const StoredRecord& record,
                                  std::vector<sqlite::StoredValue>& stored) const {
  // A record shorter than the layout reads as the buffer would hold it: padded with spaces.
  const auto size = recordSize_;
  std::string padded;
  if (record.data.size() < size) {
    padded = record.data;
    padded.resize(size, ' ');
  }
  const std::string_view data = padded.empty() ? std::string_view(record.data) : padded;
  stored.resize(ColumnCount());
  int parameter = 1;
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    const auto value = ReadField(layout_.fields[i], data);
    statement.Bind(parameter++, value);
    StoreField(value, stored[i]);
  }
  for (std::size_t i = 0; i < layout_.blobs.size(); ++i) {
    const auto blob =
        i < record.blobs.size() ? std::string_view(record.blobs[i]) : std::string_view{};
    statement.BindBlob(parameter++, blob);
    StoreBlob(blob, stored[layout_.fields.size() + i]);
  }
}

void SqliteFileDriver::ReadFields(const Statement& statement, std::string& data) const {
  data.assign(recordSize_, ' ');
  int column = 1;
  for (const auto& field : layout_.fields) WriteStored(field, statement.View(column++), data);
}

void SqliteFileDriver::ReadRow(const Statement& statement, StoredRecord& record) const {
  ReadFields(statement, record.data);
  auto column = static_cast<int>(layout_.fields.size()) + 1;
  record.blobs.resize(layout_.blobs.size());
  for (auto& blob : record.blobs) StoredText(statement.View(column++), blob);
}

template <class Column>
void SqliteFileDriver::TakePlace(Session& session, std::int64_t rowid, Column value) const {
  if (!session.readFrom) session.readFrom.emplace();
  auto& place = *session.readFrom;
  place.rowid = rowid;
  const auto* key = KeyOf(session.orderKey);
  place.values.resize(key != nullptr ? key->fields.size() : 0);
  for (std::size_t i = 0; i < place.values.size(); ++i) {
    place.values[i].Assign(value(key->fields[i]));
  }
}

FileStatus SqliteFileDriver::Seek(Session& session) const {
  const auto* key = KeyOf(session.orderKey);
  FileStatus status;
  if (!session.readFrom) {
    session.scan = session.database.Prepared(
        sql_.selectAll[static_cast<std::size_t>(session.orderKey)], status);
    return status;
  }
  const auto& place = *session.readFrom;
  std::vector<bool> nullAt;
  for (const auto& value : place.values) nullAt.push_back(value.kind == sqlite::StoredKind::Null);
  session.scan = session.database.Prepared(sqlite::SelectAfter(layout_, key, nullAt), status);
  if (session.scan == nullptr) return status;
  int parameter = 1;
  for (const auto& value : place.values) session.scan->Bind(parameter++, value.View());
  session.scan->Bind(parameter, place.rowid);
  return status;
}

void SqliteFileDriver::Capture(Session& session) const {
  if (!session.onCurrent) return;
  session.onCurrent = false;
  const auto& row = *session.scan;
  session.asRead.resize(ColumnCount());
  for (std::size_t i = 0; i < session.asRead.size(); ++i) {
    session.asRead[i].Assign(row.View(static_cast<int>(i + 1)));
  }
}

void SqliteFileDriver::Park(Session& session) const {
  Capture(session);
  if (session.scan != nullptr) session.scan->Reset();
  session.scan = nullptr;
}

FileStatus SqliteFileDriver::RecordAsRead(Session& session) const {
  Capture(session);
  if (session.current == 0 || !session.asRead.empty()) return {};
  FileStatus status;
  auto* statement = session.database.Prepared(sql_.selectByRowid, status);
  if (statement == nullptr) return status;
  statement->Bind(1, session.current);
  bool row = false;
  status = statement->Step(row);
  if (Ok(status) && row) {
    session.asRead.resize(ColumnCount());
    for (std::size_t i = 0; i < session.asRead.size(); ++i) {
      session.asRead[i].Assign(statement->View(static_cast<int>(i + 1)));
    }
  }
  statement->Reset();
  return status;
}

FileStatus SqliteFileDriver::Add(const StoredRecord& record) {
  auto& session = Current();
  auto status = Writable(session);
  if (!Ok(status)) return status;
  // A write while the scan's read is open would not be committed until the scan ends.
  Park(session);
  auto* statement = session.database.Prepared(sql_.insert, status);
  if (statement == nullptr) return status;
  // The record as written is the record as read from now on; should the write fail, the current
  // record's values are read again when needed.
  BindRecord(*statement, record, session.asRead);
  status = statement->Run();
  if (!Ok(status)) {
    session.asRead.clear();
    return status;
  }
  session.current = session.database.LastRowid();
  return {};
}

void SqliteFileDriver::FindChanges(const std::vector<sqlite::StoredValue>& asRead,
                                   const StoredRecord& record, std::vector<bool>& changed,
                                   std::vector<sqlite::StoredValue>& written) const {
  const auto size = recordSize_;
  // The record's bytes as the read gave them, to find the fields the program changed.
  std::string read(size, ' ');
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    WriteStored(layout_.fields[i], asRead[i].View(), read);
  }
  auto data = record.data;
  if (data.size() < size) data.resize(size, ' ');
  changed.assign(ColumnCount(), false);
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    const auto& field = layout_.fields[i];
    const auto at = static_cast<std::size_t>(field.offset);
    const auto bytes = static_cast<std::size_t>(field.size);
    changed[i] = data.compare(at, bytes, read, at, bytes) != 0;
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

FileStatus SqliteFileDriver::Put(const StoredRecord& record) {
  auto& session = Current();
  auto status = Writable(session);
  if (!Ok(status)) return status;
  if (session.current == 0) return Failed(ErrNoRecord);
  Park(session);
  status = RecordAsRead(session);
  if (!Ok(status)) return status;
  if (session.asRead.empty()) return Failed(ErrNoRecord);
  std::vector<bool> changed;
  auto written = session.asRead;
  FindChanges(session.asRead, record, changed, written);
  // One statement checks that the row is still the one read and writes the changed columns; with
  // none changed, the check alone.
  const bool any = std::find(changed.begin(), changed.end(), true) != changed.end();
  auto* statement = session.database.Prepared(
      any ? sqlite::CheckedUpdate(layout_, changed) : sql_.checkRecord, status);
  if (statement == nullptr) return status;
  int parameter = 1;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (changed[i]) statement->Bind(parameter++, written[i].View());
  }
  statement->Bind(parameter++, session.current);
  for (const auto& value : session.asRead) statement->Bind(parameter++, value.View());
  bool found = false;
  status = statement->Step(found);
  statement->Reset();
  if (!Ok(status)) return status;
  if (any) found = session.database.Changes() != 0;
  if (!found) return Unwritten(session);
  session.asRead = std::move(written);
  return {};
}

FileStatus SqliteFileDriver::Delete() {
  auto& session = Current();
  auto status = Writable(session);
  if (!Ok(status)) return status;
  if (session.current == 0) return Failed(ErrNoRecord);
  Park(session);
  status = RecordAsRead(session);
  if (!Ok(status)) return status;
  if (session.asRead.empty()) return Failed(ErrNoRecord);
  auto* statement = session.database.Prepared(sql_.checkedDelete, status);
  if (statement == nullptr) return status;
  statement->Bind(1, session.current);
  int parameter = 2;
  for (const auto& value : session.asRead) statement->Bind(parameter++, value.View());
  status = statement->Run();
  if (!Ok(status)) return status;
  if (session.database.Changes() == 0) return Unwritten(session);
  session.current = 0;
  session.asRead.clear();
  return {};
}

FileStatus SqliteFileDriver::Unwritten(Session& session) const {
  FileStatus status;
  auto* statement = session.database.Prepared(sql_.selectByRowid, status);
  if (statement == nullptr) return status;
  statement->Bind(1, session.current);
  bool row = false;
  status = statement->Step(row);
  statement->Reset();
  if (!Ok(status)) return status;
  return Failed(row ? ErrRecordChanged : ErrNoRecord);
}

FileStatus SqliteFileDriver::Reget(std::int32_t key, const std::string& position,
                                   StoredRecord& record) {
  auto& session = Current();
  if (!session.database.IsOpen()) return Failed(ErrNotOpen);
  const auto rowid = PositionRecord(key, position);
  if (key < 0 || key > KeyCount() || !rowid) return Failed(ErrNoRecord);
  Park(session);
  FileStatus status;
  auto* statement = session.database.Prepared(sql_.selectByRowid, status);
  if (statement == nullptr) return status;
  statement->Bind(1, *rowid);
  bool row = false;
  status = statement->Step(row);
  if (Ok(status) && row) {
    ReadRow(*statement, record);
    session.current = *rowid;
    session.orderKey = key;
    session.asRead.resize(ColumnCount());
    for (std::size_t i = 0; i < session.asRead.size(); ++i) {
      session.asRead[i].Assign(statement->View(static_cast<int>(i + 1)));
    }
    TakePlace(session, *rowid, [&](std::int32_t field) {
      return session.asRead[static_cast<std::size_t>(field)].View();
    });
  }
  statement->Reset();
  if (!Ok(status)) return status;
  return row ? FileStatus{} : Failed(ErrNoRecord);
}

FileStatus SqliteFileDriver::Set(std::int32_t key) {
  auto& session = Current();
  if (!session.database.IsOpen()) return Failed(ErrNotOpen);
  if (key < 0 || key > KeyCount()) return Failed(ErrNoRecord);
  Park(session);
  session.orderKey = key;
  session.readFrom.reset();
  return {};
}

FileStatus SqliteFileDriver::Next(StoredRecord& record) {
  auto& session = Current();
  if (!session.database.IsOpen()) return Failed(ErrNotOpen);
  // One statement is stepped through from the place the scan stands at; it is sought anew only
  // when the scan was parked (before the program waits, or for a write or another read).
  if (session.scan == nullptr) {
    auto status = Seek(session);
    if (!Ok(status)) return status;
  }
  auto& scan = *session.scan;
  bool row = false;
  const auto status = scan.Step(row);
  if (!Ok(status) || !row) {
    // The record read last stays current; its values are read again should a write need them.
    if (session.onCurrent) session.asRead.clear();
    session.onCurrent = false;
    scan.Reset();
    session.scan = nullptr;
    return Ok(status) ? Failed(ErrNoRecord) : status;
  }
  ReadRow(scan, record);
  session.current = scan.Integer(0);
  session.onCurrent = true;
  TakePlace(session, session.current,
            [&scan](std::int32_t field) { return scan.View(static_cast<int>(field + 1)); });
  return {};
}

bool SqliteFileDriver::FieldCut(std::int32_t field) const {
  const auto& session = Current();
  if (field < 0 || static_cast<std::size_t>(field) >= layout_.fields.size() ||
      session.current == 0) {
    return false;
  }
  sqlite::ValueView value;
  if (session.onCurrent) {
    value = session.scan->View(field + 1);
  } else if (!session.asRead.empty()) {
    value = session.asRead[static_cast<std::size_t>(field)].View();
  } else {
    return false;
  }
  return value.kind != sqlite::StoredKind::Null &&
         !HoldsWhole(layout_.fields[static_cast<std::size_t>(field)], value);
}

FileStatus SqliteFileDriver::Begin() {
  auto& session = Current();
  auto status = Writable(session);
  if (!Ok(status)) return status;
  if (session.framed) return Failed(ErrAlreadyOpen);
  Park(session);
  status = session.database.Execute("BEGIN IMMEDIATE");
  if (Ok(status)) session.framed = true;
  return status;
}

FileStatus SqliteFileDriver::Commit() {
  auto& session = Current();
  if (!session.framed) return Failed(ErrNotOpen);
  Park(session);
  auto status = session.database.Execute("COMMIT");
  if (Ok(status)) session.framed = false;
  return status;
}

FileStatus SqliteFileDriver::Rollback() {
  auto& session = Current();
  if (!session.framed) return Failed(ErrNotOpen);
  Park(session);
  const auto status = session.database.Execute("ROLLBACK");
  session.framed = false;
  // What was written inside the frame is undone: the current record is read again when needed.
  session.asRead.clear();
  return status;
}

const KeyLayout* SqliteFileDriver::KeyOf(std::int32_t key) const {
  if (key < 1 || key > KeyCount()) return nullptr;
  return &layout_.keys[static_cast<std::size_t>(key - 1)];
}

std::string SqliteFileDriver::Position(std::int32_t key) const {
  const auto& session = Current();
  if (session.current == 0 || key < 0 || key > KeyCount()) return {};
  return PositionText(key, session.current);
}

std::int32_t SqliteFileDriver::OrderKey() const {
  return Current().orderKey;
}

FileStatus SqliteFileDriver::SetOrderKey(std::int32_t key) {
  if (key < 0 || key > KeyCount()) return Failed(ErrNoRecord);
  auto& session = Current();
  Park(session);
  session.orderKey = key;
  session.readFrom.reset();
  return {};
}

Value SqliteFileDriver::StateValue(std::int32_t property) const {
  const auto& values = Current().stateValues;
  const auto found = values.find(property);
  return found == values.end() ? Value{} : found->second;
}

FileStatus SqliteFileDriver::SetStateValue(std::int32_t property, const Value& value) {
  Current().stateValues[property] = value;
  return {};
}

}  // namespace rt
