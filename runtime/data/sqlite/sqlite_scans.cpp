// The SQLite driver's scans: Set and Next step through one kept statement, parked (reset) before
// a write, another read or the program's wait for the user, and sought again from the scan's
// place; Reget reads a record by its position.

#include <utility>

#include "runtime/data/record_position.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/data/sqlite/sqlite_statements.h"

namespace rt {
namespace {

using sqlite::Failed;
using sqlite::Ok;

}  // namespace

// Steps through records in key order and can let go of the statement at any point, because the
// place is kept as values in readFrom. Next seeks if there is no scan, steps, and records the new
// place here; Park saves the row's values and drops the scan. While onCurrent is set, the current
// record's values are in the scan's row; afterwards they are in asRead, if it is not empty.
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

// Starts at the first record when nothing has been read, else strictly after the place, so the
// last record is not repeated. The comparison uses saved values, so it works even if that record
// has since been deleted.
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
  // For one key column k, a value present gives (k, rowid) > (?, ?). A NULL gives (k IS NOT NULL)
  // OR (k IS ?1 AND rowid > ?2), since a row comparison with NULL would not answer true.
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
  columns_.Keep(RowColumns(*session.scan), session.asRead);
}

// Capture has to come before the reset, which takes the row away. readFrom stays, so the following
// Next can seek from it.
void SqliteFileDriver::Park(Session& session) const {
  Capture(session);
  if (session.scan != nullptr) session.scan->Reset();
  session.scan = nullptr;
}

// An empty asRead with a current record means its values are not at hand, so they are read from
// the table as stored now. If the row is gone, asRead stays empty and the status is still success.
FileStatus SqliteFileDriver::RecordAsRead(Session& session) const {
  Capture(session);
  if (session.current == 0 || !session.asRead.empty()) return {};
  bool found = false;
  return ReadStored(session, session.current, found, session.asRead);
}

FileStatus SqliteFileDriver::ReadStored(Session& session, std::int64_t rowid, bool& found,
                                        std::vector<sqlite::StoredValue>& values) const {
  FileStatus status;
  auto* statement = session.database.Prepared(sql_.selectByRowid, status);
  if (statement == nullptr) return status;
  statement->Bind(1, rowid);
  found = false;
  status = statement->Step(found);
  if (Ok(status) && found) columns_.Keep(RowColumns(*statement), values);
  statement->Reset();
  return status;
}

// Makes the record the scan's place, so Next continues after it in the order of key. The current
// record and place change only once the record is found.
FileStatus SqliteFileDriver::Reget(std::int32_t key, const std::string& position,
                                   StoredRecord& record) {
  auto& session = Current();
  if (!session.database.IsOpen()) return Failed(ErrNotOpen);
  const auto rowid = PositionRecord(key, position);
  if (key < 0 || key > KeyCount() || !rowid) return Failed(ErrNoRecord);
  Park(session);
  bool found = false;
  std::vector<sqlite::StoredValue> values;
  const auto status = ReadStored(session, *rowid, found, values);
  if (!Ok(status)) return status;
  if (!found) return Failed(ErrNoRecord);
  columns_.Read([&values](std::size_t column) { return values[column].View(); }, record);
  session.current = *rowid;
  session.orderKey = key;
  // Moved before TakePlace, whose callback reads the key values from asRead.
  session.asRead = std::move(values);
  TakePlace(session, *rowid, [&](std::int32_t field) {
    return session.asRead[static_cast<std::size_t>(field)].View();
  });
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
  // If the scan was parked before this call, asRead already holds the current record's values and
  // is kept.
  if (!Ok(status) || !row) {
    // The record read last stays current; its values are read again should a write need them.
    if (session.onCurrent) session.asRead.clear();
    session.onCurrent = false;
    scan.Reset();
    // readFrom is kept at the end too, so another Next seeks again and finds records added after
    // the place meanwhile.
    session.scan = nullptr;
    return Ok(status) ? Failed(ErrNoRecord) : status;
  }
  columns_.Read(RowColumns(scan), record);
  session.current = scan.Integer(0);
  session.onCurrent = true;
  // Column 0 is the rowid, so layout field 2 is column 3; asRead has no rowid and is indexed by
  // the field itself.
  TakePlace(session, session.current,
            [&scan](std::int32_t field) { return scan.View(static_cast<int>(field + 1)); });
  return {};
}

// Tells whether the stored value is more than the field can hold whole. NULL is never cut, and
// with no values at hand the answer is false, without a read of the table.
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

}  // namespace rt
