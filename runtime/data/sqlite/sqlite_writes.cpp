// The SQLite driver's writes and transactions. A Put or Delete writes only while the row is still
// the one this connection read, checked in the write's own statement.

#include <utility>

#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/data/sqlite/sqlite_statements.h"

namespace rt {
namespace {

using sqlite::Failed;
using sqlite::Ok;
using sqlite::Statement;

}  // namespace

void SqliteFileDriver::BindRecord(Statement& statement, const StoredRecord& record,
                                  std::vector<sqlite::StoredValue>& stored) const {
  columns_.Store(record, stored);
  int parameter = 1;
  for (const auto& value : stored) statement.Bind(parameter++, value.View());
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

FileStatus SqliteFileDriver::Put(const StoredRecord& record) {
  auto& session = Current();
  Rewrite rewrite;
  auto status = ReadyToPut(session, record, rewrite);
  if (!Ok(status)) return status;
  // One statement checks that the row is still the one read and writes the changed columns; with
  // none changed, the check alone.
  auto* statement = session.database.Prepared(
      rewrite.any ? sqlite::CheckedUpdate(layout_, rewrite.changed) : sql_.checkRecord, status);
  if (statement == nullptr) return status;
  int parameter = 1;
  for (std::size_t i = 0; i < rewrite.changed.size(); ++i) {
    if (rewrite.changed[i]) statement->Bind(parameter++, rewrite.written[i].View());
  }
  statement->Bind(parameter++, session.current);
  for (const auto& value : session.asRead) statement->Bind(parameter++, value.View());
  bool found = false;
  status = statement->Step(found);
  statement->Reset();
  if (!Ok(status)) return status;
  if (rewrite.any) found = session.database.Changes() != 0;
  if (!found) return Unwritten(session);
  session.asRead = std::move(rewrite.written);
  return {};
}

FileStatus SqliteFileDriver::Delete() {
  auto& session = Current();
  auto status = ReadyToRewrite(session);
  if (!Ok(status)) return status;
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
  bool found = false;
  std::vector<sqlite::StoredValue> values;
  const auto status = ReadStored(session, session.current, found, values);
  if (!Ok(status)) return status;
  return Failed(found ? ErrRecordChanged : ErrNoRecord);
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

}  // namespace rt
