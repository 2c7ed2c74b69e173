/*
 * Turns data-file calls into SQL on one PostgreSQL table, with the connection, the current record
 * and the scan's place kept in a Session. Open connects, checks the table against the layout and
 * takes the sharing lock before the session counts as open. Reads pass through TakeRecord, which
 * stores the columns as read and the place that Next goes on from; Put and Delete bind those same
 * columns to detect a row changed meanwhile. Statements with parameters go through Run, which also
 * cleans up after a failure. A transaction belongs either to a frame (framed) or to a hold (held
 * alone), and that decides who may end it.
 */
#include "runtime/data/postgres/postgres_file_driver.h"

#include <algorithm>
#include <set>
#include <utility>

#include "runtime/core/before_waiting.h"
#include "runtime/core/error_state.h"
#include "runtime/data/field_values.h"
#include "runtime/data/postgres/pg_collations.h"
#include "runtime/data/record_position.h"

namespace rt {
namespace {

using postgres::Locks;
using postgres::Parameters;
using postgres::Result;

// The rows a scan reads ahead at a time.
constexpr std::int64_t kScanBatch = 100;
// Upper bound of waitSeconds_, in seconds. In ApplySettings it becomes 86,400,000 milliseconds,
// which still fits the 32-bit integer that lock_timeout is.
constexpr std::int64_t kLongestWait = 86400;

bool Ok(const FileStatus& status) {
  return status.code == ErrNone;
}
FileStatus Failed(std::int32_t code) {
  return {.code = code};
}

}  // namespace

PostgresFileDriver::PostgresFileDriver(std::string location, RecordLayout layout, bool threaded,
                                       std::shared_ptr<const Collation> collation)
    : TableFileDriver(std::move(layout), threaded, ColumnNames::Exact),
      location_(std::move(location)),
      language_(collation ? collation->Language() : MakeCollation()->Language()) {
  // Rows read ahead grow stale while the user looks at the screen: they are read again after.
  beforeWaiting_ = AddBeforeWaiting([this] {
    // Parking drops only the batch, not the place, so the next Next queries again from the last
    // record delivered.
    if (auto* session = Existing()) Park(*session);
  });
}

PostgresFileDriver::~PostgresFileDriver() {
  // The callback captures this, so it must be gone before the driver is.
  RemoveBeforeWaiting(beforeWaiting_);
}

// The prefixes are compared case-sensitively. A key=value connection string answers false here,
// although Open hands location_ on in either form.
bool PostgresFileDriver::NamesServer(const std::string& location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

// The session's one parameter list is cleared and refilled for each statement, so bind must not
// run another statement on the same session. After a failure outside a frame the open transaction
// has already been rolled back, and with it a hold; callers need not do that themselves.
FileStatus PostgresFileDriver::Run(Session& session, const std::string& sql, Result& result,
                                   const std::function<void(Parameters&)>& bind,
                                   Locks locks) const {
  session.parameters.Clear();
  bind(session.parameters);
  auto status = session.connection.Run(sql, session.parameters, result, locks);
  if (!Ok(status)) EndSpoiledTransaction(session);
  return status;
}

void PostgresFileDriver::EndSpoiledTransaction(Session& session) const {
  // A frame's transaction is left as it is, failed or not: it is the caller's to end, through
  // Rollback.
  if (session.framed || !session.connection.IsOpen() || !session.connection.InTransaction()) {
    return;
  }
  session.connection.Execute("ROLLBACK");
  session.held = false;
  // The stored property follows the lock, so that reading it back after the failure does not still
  // show a hold.
  session.stateValues[PropRecordHeld] = Value{std::int64_t{0}};
}

FileStatus PostgresFileDriver::ApplySettings(Session& session) const {
  // Waiting not at all is the shortest wait the server knows: 0 would wait for ever.
  const auto wait = std::max<std::int64_t>(1, waitSeconds_ * 1000);
  // A bare number is taken as milliseconds: the default of 2 seconds is sent as 2000, and 0
  // seconds as 1.
  return session.connection.Execute("SET lock_timeout = " + std::to_string(wait));
}

// Works in a fixed order: the quoted names come first, then the collation, then the index names,
// because an index name contains the collation chosen. Any failure after the connection opened
// closes it again, so a session is never left half prepared.
FileStatus PostgresFileDriver::Connect(Session& session) const {
  auto status = session.connection.Open(location_);
  if (!Ok(status)) return status;
  auto& connection = session.connection;
  auto& names = session.names;
  names = {.table = connection.Quote(layout_.table), .rowid = connection.Quote("rowid")};
  for (const auto& field : layout_.fields) names.fields.push_back(connection.Quote(field.name));
  for (const auto& blob : layout_.blobs) names.blobs.push_back(connection.Quote(blob));
  names.counter = connection.Quote(layout_.table + ".count");
  names.counting = connection.Quote(layout_.table + ".count_rows");
  status = ApplySettings(session);
  if (Ok(status)) status = ChooseCollations(session);
  if (!Ok(status)) {
    connection.Close();
    return status;
  }
  for (const auto& key : layout_.keys) {
    names.indexes.push_back(connection.Quote(postgres::IndexName(layout_, key, names.collation)));
  }
  return status;
}

// The server is asked once for all candidate names, and the order of `wanted` decides, not the
// order of the answer. With hr-HR-x-icu, hr-x-icu and und-x-icu wanted and only the last two known
// to the server, hr-x-icu is chosen.
FileStatus PostgresFileDriver::ChooseCollations(Session& session) const {
  auto& names = session.names;
  const auto wanted = postgres::CollationsFor(language_);
  std::string asked;
  for (const auto& name : wanted) asked += (asked.empty() ? "" : ",") + name;
  Result known;
  const auto status = Run(session, postgres::KnownCollations(), known,
                          [&](Parameters& parameters) { parameters.Add(FieldValue{asked}); });
  if (!Ok(status)) return status;
  std::set<std::string> found;
  for (int row = 0; row < known.Rows(); ++row) found.insert(known.Text(row, 0));
  // The best of the names asked for that the server has; what it answers is only compared with
  // them.
  const auto best = std::find_if(wanted.begin(), wanted.end(),
                                 [&](const std::string& name) { return found.contains(name); });
  const auto qualified = [&](const std::string& name) {
    return "pg_catalog." + session.connection.Quote(name);
  };
  // An empty collation means that texts are ordered by bytes; the loop below then adds no COLLATE,
  // and the index names and shapes are worked out from the same empty name.
  names.collation = best != wanted.end() ? *best : std::string();
  names.folding =
      found.contains(postgres::kFindingCollation) ? qualified(postgres::kFindingCollation) : "";
  // `collated` runs parallel to `fields`: the same quoted column, with a COLLATE clause added for
  // text fields alone. Numeric columns cannot take one.
  names.collated = names.fields;
  for (std::size_t i = 0; i < layout_.fields.size() && !names.collation.empty(); ++i) {
    if (KindOf(layout_.fields[i]) == FieldKind::Text) {
      names.collated[i] += " COLLATE " + qualified(names.collation);
    }
  }
  return {};
}

// Compares the server's index of the expected name with the one the layout wants. A missing index
// is no failure: the status is fine and `matches` is false, which CheckSchema turns into
// ErrInvalidKey and Build into a new index.
FileStatus PostgresFileDriver::IndexMatches(Session& session, std::size_t key,
                                            bool& matches) const {
  Result shape;
  const auto status = Run(session, postgres::IndexShape(), shape, [&](Parameters& parameters) {
    parameters.Add(FieldValue{session.names.table});
    parameters.Add(
        FieldValue{postgres::IndexName(layout_, layout_.keys[key], session.names.collation)});
  });
  if (!Ok(status)) return status;
  const auto wanted = postgres::IndexColumns(layout_, layout_.keys[key], session.names.collation);
  std::vector<postgres::IndexColumn> columns;
  // Each row describes one index column. With no rows this starts false, so a missing index cannot
  // pass for a unique one.
  bool unique = shape.Rows() > 0;
  for (int row = 0; row < shape.Rows(); ++row) {
    unique = unique && shape.Boolean(row, 0);
    // A column's collation counts only where the layout orders by one.
    const bool collated = static_cast<std::size_t>(row) < wanted.size() &&
                          !wanted[static_cast<std::size_t>(row)].collation.empty();
    columns.push_back({shape.Text(row, 1), collated ? shape.Text(row, 2) : std::string()});
  }
  // The vectors are equal only with the same columns in the same order, so an index over (b, a)
  // does not serve a key over (a, b), nor does one with an extra column.
  matches = shape.Rows() > 0 && unique == layout_.keys[key].unique && columns == wanted;
  return {};
}

// Goes from table to columns to indexes and stops at the first thing missing, so the caller learns
// the most basic cause. Columns are matched by name, and ones the layout does not mention are
// accepted.
FileStatus PostgresFileDriver::CheckSchema(Session& session) const {
  Result found;
  auto status = Run(session, postgres::TableExists(), found, [&](Parameters& parameters) {
    parameters.Add(FieldValue{session.names.table});
  });
  if (!Ok(status)) return status;
  if (found.Rows() == 0) return Failed(ErrFileNotFound);
  Result columns;
  status = Run(session, postgres::TableColumns(), columns,
               [&](Parameters& parameters) { parameters.Add(FieldValue{session.names.table}); });
  if (!Ok(status)) return status;
  std::set<std::string> present;
  for (int row = 0; row < columns.Rows(); ++row) present.insert(columns.Text(row, 0));
  for (const auto& field : layout_.fields) {
    if (!present.contains(field.name)) {
      return postgres::DriverFailure(layout_.table + " has no column " + field.name);
    }
  }
  for (const auto& blob : layout_.blobs) {
    if (!present.contains(blob)) {
      return postgres::DriverFailure(layout_.table + " has no column " + blob);
    }
  }
  for (std::size_t key = 0; key < layout_.keys.size(); ++key) {
    bool matches = false;
    status = IndexMatches(session, key, matches);
    if (!Ok(status)) return status;
    if (!matches) return Failed(ErrInvalidKey);
  }
  return {};
}

FileStatus PostgresFileDriver::Open(std::int32_t mode) {
  if (!layoutProblem_.empty()) return postgres::DriverFailure("layout: " + layoutProblem_);
  auto& session = Current();
  if (session.connection.IsOpen()) return Failed(ErrAlreadyOpen);
  auto status = Connect(session);
  if (!Ok(status)) return status;
  // Once connected, every early return must go through this: a connection left open would make the
  // next Open answer ErrAlreadyOpen and would keep the settings and locks made so far.
  const auto fail = [&session](FileStatus failure) {
    session.connection.Close();
    return failure;
  };
  // Set before the schema is checked, so that the whole life of the connection is covered: each
  // later transaction, single statements included, starts read-only and the server itself refuses
  // writes.
  if ((mode & kOpenWriteBits) == 0) {
    status = session.connection.Execute("SET default_transaction_read_only = on");
    if (!Ok(status)) return fail(status);
  }
  status = CheckSchema(session);
  if (!Ok(status)) return fail(status);
  const auto sharing = mode & kOpenSharingBits;
  // Mode 0x12, for example, asks for write access and denies all, so it takes the lock alone; the
  // other sharing modes take the shared one.
  const bool alone = sharing == kOpenDenyAll || sharing == kOpenDenyRead;
  Result locked;
  status = Run(session, postgres::TryOpenLock(alone), locked,
               [&](Parameters& parameters) { parameters.Add(FieldValue{session.names.table}); });
  if (!Ok(status)) return fail(status);
  // The statement succeeds even when the lock is refused; the refusal is the false in its one row.
  if (locked.Rows() != 1 || !locked.Boolean(0, 0)) return fail(Failed(ErrAccessDenied));
  Result counter;
  status = Run(session, postgres::CounterReady(), counter, [&](Parameters& parameters) {
    parameters.Add(FieldValue{session.names.table});
    parameters.Add(FieldValue{session.names.counter});
  });
  if (!Ok(status)) return fail(status);
  session.counted = counter.Rows() == 1;
  session.mode = mode;
  // The session object may have served an earlier Open, whose current record, place and read-ahead
  // rows must not leak into this one.
  session.orderKey = 0;
  session.current = 0;
  session.asRead.clear();
  session.readFrom.reset();
  session.batched = false;
  session.framed = false;
  session.held = false;
  return {};
}

FileStatus PostgresFileDriver::Create() {
  if (!layoutProblem_.empty()) return postgres::DriverFailure("layout: " + layoutProblem_);
  if (Current().connection.IsOpen()) return Failed(ErrAlreadyOpen);
  // A session of its own does the work, so the caller's stays closed and Open is still needed
  // afterwards.
  Session maker;
  auto status = Connect(maker);
  if (!Ok(status)) return status;
  auto& connection = maker.connection;
  status = connection.Execute("BEGIN");
  if (!Ok(status)) return status;
  // One program makes the table at a time; the next finds it made.
  Result locked;
  status = Run(maker, postgres::LockMaking(), locked,
               [&](Parameters& parameters) { parameters.Add(FieldValue{maker.names.table}); });
  if (Ok(status)) status = connection.Execute(postgres::CreateTable(layout_, maker.names));
  for (std::size_t key = 0; key < layout_.keys.size() && Ok(status); ++key) {
    status = connection.Execute(postgres::CreateIndex(layout_, maker.names, key));
  }
  // Statements after a failed one are skipped, and as PostgreSQL's DDL is transactional, the
  // ROLLBACK below leaves neither a table without its indexes nor one without its counter.
  for (const auto& sql : postgres::MakeCounter(maker.names)) {
    if (Ok(status)) status = connection.Execute(sql);
  }
  if (Ok(status)) status = connection.Execute("COMMIT");
  if (!Ok(status)) connection.Execute("ROLLBACK");
  return status;
}

// The pointer handed back refers either to the caller's own session or to `spare`, so `spare` must
// live as long as it is used. A session opened for reading cannot serve, since its transactions
// are read-only on the server.
FileStatus PostgresFileDriver::WritingSession(Session& spare, Session*& session) {
  auto& own = Current();
  if (own.connection.IsOpen() && (own.mode & kOpenWriteBits) != 0) {
    session = &own;
    return {};
  }
  session = &spare;
  return Connect(spare);
}

FileStatus PostgresFileDriver::Build() {
  if (!layoutProblem_.empty()) return postgres::DriverFailure("layout: " + layoutProblem_);
  Session spare;
  Session* session = nullptr;
  auto status = WritingSession(spare, session);
  if (!Ok(status)) return status;
  Result found;
  status = Run(*session, postgres::TableExists(), found,
               [&](Parameters& parameters) { parameters.Add(FieldValue{session->names.table}); });
  if (!Ok(status)) return status;
  if (found.Rows() == 0) return Failed(ErrFileNotFound);
  auto& connection = session->connection;
  // Inside a frame or a hold the statements join the transaction already open: they are then
  // neither committed nor rolled back here, and the VACUUM below is left out, because PostgreSQL
  // refuses it in a transaction block.
  const bool own = !connection.InTransaction();
  if (own) status = connection.Execute("BEGIN");
  for (std::size_t key = 0; key < layout_.keys.size() && Ok(status); ++key) {
    bool matches = false;
    status = IndexMatches(*session, key, matches);
    // An index that exists but differs has to go before the right one can take its name. Indexes
    // that match are kept and are only rebuilt by the REINDEX.
    if (Ok(status) && !matches)
      status = connection.Execute(postgres::DropIndex(session->names, key));
    if (Ok(status) && !matches) {
      status = connection.Execute(postgres::CreateIndex(layout_, session->names, key));
    }
  }
  for (const auto& sql : postgres::MakeCounter(session->names)) {
    if (Ok(status)) status = connection.Execute(sql);
  }
  if (Ok(status)) status = connection.Execute(postgres::Reindex(session->names));
  if (!own) return status;
  connection.Execute(Ok(status) ? "COMMIT" : "ROLLBACK");
  // Outside a transaction, the table's statistics and its map of rows every reader sees are made
  // anew too, so that a count or a skim reads the index alone (as the server's autovacuum would
  // do some time after a bulk load).
  if (Ok(status)) status = connection.Execute(postgres::Vacuum(session->names));
  return status;
}

FileStatus PostgresFileDriver::Send(const std::string& command, std::string& reply) {
  // Without an equals sign this is npos, and substr(0, npos) is the whole command: a plain
  // "Recover" asks for the current value and changes nothing.
  const auto equals = command.find('=');
  if (Lower(command.substr(0, equals)) != "recover") {
    return postgres::DriverFailure("the PostgreSQL driver has no command \"" +
                                   command.substr(0, equals) + "\"; it knows Recover=seconds");
  }
  // Taken before the change, so "Recover=5" on a new driver replies "2" and then waits up to 5
  // seconds.
  reply = std::to_string(waitSeconds_);
  if (equals == std::string::npos) return {};
  const auto number = CommandNumber(std::string_view(command).substr(equals + 1));
  if (!number) {
    return postgres::DriverFailure(command.substr(0, equals) + "= takes a whole number, not \"" +
                                   command.substr(equals + 1) + "\"");
  }
  // Numbers out of range are pulled in rather than refused: 100000 becomes 86400.
  waitSeconds_ = std::clamp<std::int64_t>(*number, 0, kLongestWait);
  // An open connection gets the new wait at once; one opened later gets it in Connect.
  if (auto& session = Current(); session.connection.IsOpen()) return ApplySettings(session);
  return {};
}

void PostgresFileDriver::BindRecord(Parameters& parameters, const StoredRecord& record,
                                    std::vector<StoredValue>& stored) const {
  columns_.Store(record, stored);
  for (const auto& value : stored) parameters.Add(value.View());
}

// The result must have the rowid as column 0 and then the fields and blobs in layout order, as
// RowColumns shifts by one.
void PostgresFileDriver::TakeRecord(Session& session, const Result& result, int row,
                                    StoredRecord& record) const {
  columns_.Read(RowColumns(result, row), record);
  session.current = result.Integer(row, 0);
  columns_.Keep(RowColumns(result, row), session.asRead);
  // Comes last, as the place is copied from the current rowid and the columns just kept.
  TakePlace(session);
}

// Copies the key's values out of asRead in the key's own field order: with asRead {"a", 5, "b"},
// rowid 7 and a key over fields 2 and 0, the place is {"b", "a"} and 7. Without a key the rowid
// alone is the place. Being a copy, it stays put when a later Put changes asRead, so the scan goes
// on from where the record was read.
void PostgresFileDriver::TakePlace(Session& session) const {
  if (!session.readFrom) session.readFrom.emplace();
  auto& place = *session.readFrom;
  place.rowid = session.current;
  const auto* key = KeyOf(session.orderKey);
  place.values.resize(key != nullptr ? key->fields.size() : 0);
  for (std::size_t i = 0; i < place.values.size(); ++i) {
    place.values[i] = session.asRead[static_cast<std::size_t>(key->fields[i])];
  }
}

// The order of binding, key values first and the rowid last, has to agree with the placeholders in
// the statement.
void PostgresFileDriver::BindPlace(Parameters& parameters, const Place& place) const {
  for (const auto& value : place.values) parameters.Add(value.View());
  parameters.Add(place.rowid);
}

// Fills asRead again after it was cleared, as by a Rollback or a failed Add; otherwise it costs no
// query. When the row is gone the status is still fine and asRead stays empty.
FileStatus PostgresFileDriver::RecordAsRead(Session& session) const {
  if (session.current == 0 || !session.asRead.empty()) return {};
  Result row;
  const auto status = Run(session, postgres::SelectByRowid(session.names), row,
                          [&](Parameters& parameters) { parameters.Add(session.current); });
  if (!Ok(status)) return status;
  if (row.Rows() == 1) columns_.Keep(RowColumns(row, 0), session.asRead);
  return {};
}

FileStatus PostgresFileDriver::Add(const StoredRecord& record) {
  auto& session = Current();
  auto status = Writable(session);
  if (!Ok(status)) return status;
  Park(session);
  Result added;
  // The record as written is the record as read from now on; should the write fail, the current
  // record's values are read again when needed.
  status = Run(session, postgres::Insert(session.names), added,
               [&](Parameters& parameters) { BindRecord(parameters, record, session.asRead); });
  if (!Ok(status) || added.Rows() != 1) {
    // Binding has already overwritten asRead with the new record, which does not belong to
    // session.current when the insert failed.
    session.asRead.clear();
    return status;
  }
  // The new record becomes current, but readFrom is not moved: a scan under way goes on from the
  // last record it read.
  session.current = added.Integer(0, 0);
  return {};
}

FileStatus PostgresFileDriver::Put(const StoredRecord& record) {
  auto& session = Current();
  Rewrite rewrite;
  auto status = ReadyToPut(session, record, rewrite);
  if (!Ok(status)) return status;
  // One statement takes the record's lock, checks that the row is still the one read and writes
  // the changed columns; with none changed, the lock and the check alone.
  Result result;
  status = Run(
      session,
      rewrite.any ? postgres::CheckedUpdate(session.names, rewrite.changed)
                  : postgres::CheckRecord(session.names),
      result,
      [&](Parameters& parameters) {
        // The order follows the statement: new values of the changed columns, the rowid, then all
        // columns as read. With three columns and only the second changed, that is written[1], the
        // rowid and asRead[0] to asRead[2], five parameters in all.
        for (std::size_t i = 0; i < rewrite.changed.size(); ++i) {
          if (rewrite.changed[i]) parameters.Add(rewrite.written[i].View());
        }
        parameters.Add(session.current);
        for (const auto& value : session.asRead) parameters.Add(value.View());
      },
      Locks::Record);
  if (!Ok(status)) return status;
  // An UPDATE reports how many rows it changed, while the check alone returns the row itself, so
  // each is tested in its own way.
  const bool found = rewrite.any ? postgres::Connection::Changes(result) != 0 : result.Rows() != 0;
  if (!found) return Unwritten(session);
  // `written` must hold every column, changed or not, because the next Put or Delete compares the
  // whole row with it.
  session.asRead = std::move(rewrite.written);
  return {};
}

FileStatus PostgresFileDriver::Delete() {
  auto& session = Current();
  auto status = ReadyToRewrite(session);
  if (!Ok(status)) return status;
  Result result;
  status = Run(
      session, postgres::CheckedDelete(session.names), result,
      [&](Parameters& parameters) {
        parameters.Add(session.current);
        for (const auto& value : session.asRead) parameters.Add(value.View());
      },
      Locks::Record);
  if (!Ok(status)) return status;
  if (postgres::Connection::Changes(result) == 0) return Unwritten(session);
  // The delete ran inside the hold's transaction, and EndHold's COMMIT makes it last. It has to
  // come before held is cleared, since EndHold commits only while held is set. In a frame, the
  // frame's own end decides.
  if (session.held && !session.framed) EndHold(session);
  session.held = false;
  // The place in readFrom is kept, so Next goes on with the record after the deleted one.
  session.current = 0;
  session.asRead.clear();
  return {};
}

// Finds out why a checked write met no row: the rowid still there means that some column differs
// from what was read, otherwise the record is gone. It answers a failure in either case.
FileStatus PostgresFileDriver::Unwritten(Session& session) const {
  Result row;
  const auto status = Run(session, postgres::SelectByRowid(session.names), row,
                          [&](Parameters& parameters) { parameters.Add(session.current); });
  if (!Ok(status)) return status;
  return Failed(row.Rows() != 0 ? ErrRecordChanged : ErrNoRecord);
}

FileStatus PostgresFileDriver::Reget(std::int32_t key, const std::string& position,
                                     StoredRecord& record) {
  auto& session = Current();
  if (!session.connection.IsOpen()) return Failed(ErrNotOpen);
  const auto rowid = PositionRecord(key, position);
  // Key 0 is record order and 1 to KeyCount() are the layout's keys; a position that cannot be
  // read counts as no record.
  if (key < 0 || key > KeyCount() || !rowid) return Failed(ErrNoRecord);
  Park(session);
  Result row;
  const auto status = Run(session, postgres::SelectByRowid(session.names), row,
                          [&](Parameters& parameters) { parameters.Add(*rowid); });
  if (!Ok(status)) return status;
  if (row.Rows() != 1) return Failed(ErrNoRecord);
  // Set only once the row is found, so a failed Reget keeps the old order and current record, and
  // before TakeRecord, because the place is built from this key's fields.
  session.orderKey = key;
  TakeRecord(session, row, 0, record);
  return {};
}

FileStatus PostgresFileDriver::Next(StoredRecord& record) {
  auto& session = Current();
  if (!session.connection.IsOpen()) return Failed(ErrNotOpen);
  if (!session.batched || session.batchRow >= session.batch.Rows()) {
    // Read ahead from the place the scan stands at; a full batch that is used up reads on.
    if (session.batched && session.batch.Rows() < kScanBatch) return Failed(ErrNoRecord);
    const auto* key = KeyOf(session.orderKey);
    const bool place = session.readFrom.has_value();
    auto status = Run(session, postgres::SelectNext(session.names, key, place), session.batch,
                      [&](Parameters& parameters) {
                        if (place) BindPlace(parameters, *session.readFrom);
                        parameters.Add(kScanBatch);
                      });
    // Only a batch that arrived may be read from; after a failure the next call queries afresh
    // from the same place.
    session.batched = Ok(status);
    session.batchRow = 0;
    if (!Ok(status)) return status;
    if (session.batch.Rows() == 0) return Failed(ErrNoRecord);
  }
  // Each record delivered moves the place, not just each batch. If the batch is parked after 30 of
  // its 100 rows, the next query therefore starts at the 31st.
  TakeRecord(session, session.batch, session.batchRow++, record);
  return {};
}

// Tells whether the stored value is more than the layout's field can hold, judged from the columns
// as read rather than from the record's buffer. With no current record, or its values not at hand,
// it answers false without asking the server.
bool PostgresFileDriver::FieldCut(std::int32_t field) const {
  const auto& session = Current();
  if (field < 0 || static_cast<std::size_t>(field) >= layout_.fields.size() ||
      session.current == 0 || session.asRead.empty()) {
    return false;
  }
  const auto value = session.asRead[static_cast<std::size_t>(field)].View();
  return value.kind != StoredKind::Null &&
         !HoldsWhole(layout_.fields[static_cast<std::size_t>(field)], value);
}

FileStatus PostgresFileDriver::Begin() {
  auto& session = Current();
  auto status = Writable(session);
  if (!Ok(status)) return status;
  if (session.framed) return Failed(ErrAlreadyOpen);
  Park(session);
  // A hold's transaction becomes the frame's.
  const bool own = !session.connection.InTransaction();
  if (own) status = session.connection.Execute("BEGIN");
  if (Ok(status)) status = session.connection.Execute(postgres::LockFile(session.names));
  if (!Ok(status)) {
    // Execute, unlike Run, does not clean up, so it is done here. A transaction begun here is
    // simply undone; a hold's goes through EndSpoiledTransaction, which also lets the hold go and
    // works because framed is not yet set.
    if (own) {
      session.connection.Execute("ROLLBACK");
    } else {
      EndSpoiledTransaction(session);
    }
    return status;
  }
  session.framed = true;
  return {};
}

FileStatus PostgresFileDriver::Commit() {
  auto& session = Current();
  if (!session.framed) return Failed(ErrNotOpen);
  Park(session);
  // A transaction that a failed statement spoiled would only be rolled back by a COMMIT: it stays
  // open for the caller to roll back.
  if (session.connection.TransactionFailed()) {
    return postgres::DriverFailure("the transaction failed and can only be rolled back");
  }
  const auto status = session.connection.Execute("COMMIT");
  // A COMMIT that failed leaves framed set, so the caller can still call Rollback.
  if (!Ok(status)) return status;
  session.framed = false;
  // The transaction is over by now, so this sends no second COMMIT; it only clears the hold, whose
  // lock ended with the transaction.
  EndHold(session);
  return {};
}

FileStatus PostgresFileDriver::Rollback() {
  auto& session = Current();
  if (!session.framed) return Failed(ErrNotOpen);
  Park(session);
  const auto status = session.connection.Execute("ROLLBACK");
  // Cleared whatever the ROLLBACK answered, so the driver does not stay in a frame that the caller
  // has given up.
  session.framed = false;
  EndHold(session);
  // What was written inside the frame is undone: the current record is read again when needed.
  session.asRead.clear();
  return status;
}

// Ends with COMMIT, not ROLLBACK, so that a Put made while the record was held is kept. Inside a
// frame nothing is sent: the flag is cleared, but PostgreSQL keeps the row lock until the frame's
// transaction ends.
void PostgresFileDriver::EndHold(Session& session) const {
  if (session.held && !session.framed && session.connection.InTransaction()) {
    session.connection.Execute("COMMIT");
  }
  session.held = false;
  session.stateValues[PropRecordHeld] = Value{std::int64_t{0}};
}

// Properties other than PropRecordHeld are merely remembered. That one acts on the server first
// and is stored once the lock is granted or let go, so a failed hold leaves the stored value as
// not held.
FileStatus PostgresFileDriver::SetStateValue(std::int32_t property, const Value& value) {
  auto& session = Current();
  if (property != PropRecordHeld) {
    session.stateValues[property] = value;
    return {};
  }
  const bool hold = value.Number() != 0;
  if (!hold) {
    if (session.held) EndHold(session);
    session.stateValues[property] = value;
    return {};
  }
  if (session.held) return {};
  auto status = Writable(session);
  if (!Ok(status)) return status;
  if (session.current == 0) return Failed(ErrNoRecord);
  Park(session);
  // Outside a frame, the hold has a transaction of its own: the lock lasts until it ends.
  const bool own = !session.connection.InTransaction();
  if (own) {
    status = session.connection.Execute("BEGIN");
    if (!Ok(status)) return status;
  }
  Result row;
  status = Run(
      session, postgres::HoldRecord(session.names), row,
      [&](Parameters& parameters) { parameters.Add(session.current); }, Locks::Record);
  // No row means the record was deleted, which the server does not treat as an error, so the
  // transaction begun above has to be ended here. When the statement itself failed, as on a record
  // locked elsewhere, Run has already rolled back outside a frame.
  if (Ok(status) && row.Rows() == 0) {
    status = Failed(ErrNoRecord);
    if (own) session.connection.Execute("ROLLBACK");
  }
  if (!Ok(status)) return status;
  session.held = true;
  session.stateValues[property] = value;
  return {};
}

}  // namespace rt
