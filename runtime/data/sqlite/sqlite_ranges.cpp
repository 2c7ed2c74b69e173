// The SQLite driver's reads for lists: counts, ranges and skims in the order of a key. Each runs
// one of the connection's kept statements to its end (or resets it), so no read stays open, and
// none touches the session's scan, current record or place.

#include "runtime/core/error_state.h"
#include "runtime/data/record_position.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/data/sqlite/sqlite_statements.h"

namespace rt {
namespace {

// Resolves a position to its record's key values and rowid, then has SQL compare other records
// with them. Count, ReadRange and Skim share one path: check the database and key, resolve with
// PlaceAt, prepare and bind with PrepareAt, step, reset. Which key values are NULL shapes the SQL
// text itself, so the place must be known before a statement is prepared.
std::vector<bool> NullsOf(const std::vector<sqlite::StoredValue>& values) {
  std::vector<bool> nullAt;
  for (const auto& value : values) nullAt.push_back(value.kind == sqlite::StoredKind::Null);
  return nullAt;
}

}  // namespace

// The position yields only the rowid; the key values are fetched from the table, so the place
// follows the record as stored now. A record that is gone gives ErrNoRecord, while an empty
// position succeeds and leaves place unset.
FileStatus SqliteFileDriver::PlaceAt(Session& session, std::int32_t key,
                                     const std::string& position,
                                     std::optional<Place>& place) const {
  if (position.empty()) return {};
  const auto rowid = PositionRecord(key, position);
  if (!rowid) return {.code = ErrNoRecord};
  FileStatus status;
  const KeyLayout* layout = KeyOf(key);
  auto* statement = session.database.Prepared(sqlite::SelectKeyOf(layout_, layout), status);
  if (statement == nullptr) return status;
  statement->Bind(1, *rowid);
  bool row = false;
  status = statement->Step(row);
  if (status.code == ErrNone && row) {
    place.emplace();
    place->rowid = *rowid;
    // Sized from the key, not the row: without a key SelectKeyOf still answers one NULL column,
    // which must not become a key value.
    place->values.resize(layout != nullptr ? layout->fields.size() : 0);
    for (std::size_t i = 0; i < place->values.size(); ++i) {
      place->values[i].Assign(statement->View(static_cast<int>(i)));
    }
  }
  statement->Reset();
  if (status.code != ErrNone) return status;
  return row ? FileStatus{} : FileStatus{.code = ErrNoRecord};
}

// Binds in the order the SQL numbers its parameters and leaves next at the first free one. With
// two key fields, a place and a filter, the key values take 1 and 2, the rowid 3, the part 4, and
// next ends at 5.
template <class Sql>
sqlite::Statement* SqliteFileDriver::PrepareAt(Session& session, const std::optional<Place>& place,
                                               const RecordFilter& filter, Sql sql, int& next,
                                               FileStatus& status) const {
  const auto nullAt = place ? NullsOf(place->values) : std::vector<bool>{};
  auto* statement = session.database.Prepared(sql(nullAt), status);
  next = 1;
  if (statement == nullptr) return statement;
  if (place) {
    for (const auto& value : place->values) statement->Bind(next++, value.View());
    statement->Bind(next++, place->rowid);
  }
  if (!filter.Everything()) statement->Bind(next++, FieldValue{filter.part});
  return statement;
}

// An empty position counts every record the filter passes. Otherwise the record at the position is
// left out: for the third in the order, unfiltered, the count is 2. On failure count keeps the
// caller's value.
FileStatus SqliteFileDriver::Count(std::int32_t key, const std::string& before,
                                   const RecordFilter& filter, std::int64_t& count) {
  auto& session = Current();
  if (!session.database.IsOpen()) return {.code = ErrNotOpen};
  if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
  std::optional<Place> place;
  if (const auto found = PlaceAt(session, key, before, place); found.code != ErrNone) return found;
  const KeyLayout* layout = KeyOf(key);
  FileStatus status;
  int next = 1;
  auto* statement = PrepareAt(
      session, place, filter,
      [&](const std::vector<bool>& nullAt) {
        return before.empty() ? sqlite::CountRecords(layout_, filter)
                              : sqlite::CountBefore(layout_, layout, nullAt, filter);
      },
      next, status);
  if (statement == nullptr) return status;
  bool row = false;
  status = statement->Step(row);
  if (status.code == ErrNone && row) count = statement->Integer(0);
  statement->Reset();
  return status;
}

// With rowids 1 to 9 in record order, reading backwards from 5 with most 2 gives 4, then 3. Rows
// read before a failing step stay in records.
FileStatus SqliteFileDriver::ReadRange(std::int32_t key, const std::string& from, bool backwards,
                                       std::int32_t most, const RecordFilter& filter,
                                       std::vector<PlacedRecord>& records) {
  records.clear();
  auto& session = Current();
  if (!session.database.IsOpen()) return {.code = ErrNotOpen};
  if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
  std::optional<Place> place;
  if (const auto found = PlaceAt(session, key, from, place); found.code != ErrNone) return found;
  const KeyLayout* layout = KeyOf(key);
  FileStatus status;
  int next = 1;
  auto* statement = PrepareAt(
      session, place, filter,
      [&](const std::vector<bool>& nullAt) {
        return sqlite::SelectRange(layout_, layout, !from.empty(), nullAt, backwards, filter);
      },
      next, status);
  if (statement == nullptr) return status;
  // PrepareAt left next at the LIMIT parameter. SQLite takes a negative limit as no limit.
  statement->Bind(next, std::int64_t{most});
  for (bool row = true;;) {
    status = statement->Step(row);
    if (status.code != ErrNone || !row) break;
    PlacedRecord& placed = records.emplace_back();
    columns_.ReadFields(RowColumns(*statement), placed.record.data);
    placed.position = PositionText(key, statement->Integer(0));
  }
  statement->Reset();
  return status;
}

// With every 3 and ten records after the place, the positions are those of the 3rd, 6th and 9th;
// the tenth gives none.
FileStatus SqliteFileDriver::Skim(std::int32_t key, const std::string& from, std::int32_t every,
                                  std::int32_t most, const RecordFilter& filter,
                                  std::vector<std::string>& positions) {
  positions.clear();
  auto& session = Current();
  if (!session.database.IsOpen()) return {.code = ErrNotOpen};
  if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
  // A step below 1 succeeds with no positions, which also keeps zero out of the remainder below.
  if (every < 1) return {};
  std::optional<Place> place;
  if (const auto found = PlaceAt(session, key, from, place); found.code != ErrNone) return found;
  const KeyLayout* layout = KeyOf(key);
  FileStatus status;
  int next = 1;
  auto* statement = PrepareAt(
      session, place, filter,
      [&](const std::vector<bool>& nullAt) {
        return sqlite::SelectPlaces(layout_, layout, !from.empty(), nullAt, filter);
      },
      next, status);
  if (statement == nullptr) return status;
  std::int32_t passed = 0;
  // The SQL has no LIMIT, so the loop itself stops once most positions are found.
  for (bool row = true; static_cast<std::int32_t>(positions.size()) < most;) {
    status = statement->Step(row);
    if (status.code != ErrNone || !row) break;
    if (++passed % every == 0) positions.push_back(PositionText(key, statement->Integer(0)));
  }
  statement->Reset();
  return status;
}

}  // namespace rt
