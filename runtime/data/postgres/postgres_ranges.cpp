// The PostgreSQL driver's reads for lists: counts, ranges and skims in the order of a key, each
// one statement that seeks by the place's key values and rowid and reads no more rows than it
// needs. None touches the session's scan, current record or place.

#include "runtime/core/error_state.h"
#include "runtime/data/postgres/postgres_file_driver.h"
#include "runtime/data/record_position.h"

namespace rt {

// Turns a position text into the place a statement seeks from. The text supplies only the rowid;
// the key values are read from the table now, so they are the row's current ones. An empty text
// succeeds and leaves `place` unset, which callers pass on as a statement without a starting
// place. `place` is filled only after every check has passed, so a failure leaves it as it was.
FileStatus PostgresFileDriver::PlaceAt(Session& session, std::int32_t key,
                                       const std::string& position,
                                       std::optional<Place>& place) const {
  if (position.empty()) return {};
  const auto rowid = PositionRecord(key, position);
  if (!rowid) return {.code = ErrNoRecord};
  const KeyLayout* layout = KeyOf(key);
  postgres::Result row;
  const auto status = Run(session, postgres::SelectKeyOf(session.names, layout), row,
                          [&](postgres::Parameters& parameters) { parameters.Add(*rowid); });
  if (status.code != ErrNone) return status;
  // The rowid came from a position handed out earlier, so its row may no longer exist; that shows
  // as zero rows, not as a failed statement.
  if (row.Rows() != 1) return {.code = ErrNoRecord};
  place.emplace();
  place->rowid = *rowid;
  // A key without a layout gets no values, so the place is then the rowid alone.
  place->values.resize(layout != nullptr ? layout->fields.size() : 0);
  for (std::size_t i = 0; i < place->values.size(); ++i) {
    place->values[i].Assign(row.View(0, static_cast<int>(i)));
  }
  return {};
}

// Counts the records the filter admits, or with a non-empty `before` only those the statement
// places before it in the key's order. `count` is assigned only when the statement succeeds with
// exactly one row; on any error it keeps the caller's value.
FileStatus PostgresFileDriver::Count(std::int32_t key, const std::string& before,
                                     const RecordFilter& filter, std::int64_t& count) {
  auto& session = Current();
  if (!session.connection.IsOpen()) return {.code = ErrNotOpen};
  // Layout keys are numbered from 1, so with two keys 0, 1 and 2 pass, while -1 and 3 are refused
  // before KeyOf is asked.
  if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
  std::optional<Place> place;
  if (const auto found = PlaceAt(session, key, before, place); found.code != ErrNone) return found;
  // Every record's count is kept by the table's trigger: one read, not one of every row.
  const bool kept = session.counted && !place && filter.Everything();
  postgres::Result result;
  // The kept total covers the whole table, so it serves only when there is neither a place nor a
  // filter. Otherwise the rows are counted, up to the place if there is one.
  const auto status = Run(session,
                          kept    ? postgres::CountKept(session.names)
                          : place ? postgres::CountBefore(session.names, KeyOf(key), filter)
                                  : postgres::CountRecords(session.names, filter),
                          result, [&](postgres::Parameters& parameters) {
                            // Parameters are added in the order the statement numbers them: the
                            // place first, then the filter's part. Each is added under the same
                            // condition that shaped the statement, so the two must change
                            // together.
                            if (place) BindPlace(parameters, *place);
                            if (!kept && !filter.Everything()) {
                              parameters.Add(FieldValue{filter.part});
                            }
                          });
  if (status.code == ErrNone && result.Rows() == 1) count = result.Integer(0, 0);
  return status;
}

// Reads records in the key's order, or against it when `backwards` is set. The list is emptied
// before any check, so every failure returns it empty.
FileStatus PostgresFileDriver::ReadRange(std::int32_t key, const std::string& from, bool backwards,
                                         std::int32_t most, const RecordFilter& filter,
                                         std::vector<PlacedRecord>& records) {
  records.clear();
  auto& session = Current();
  if (!session.connection.IsOpen()) return {.code = ErrNotOpen};
  if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
  std::optional<Place> place;
  if (const auto found = PlaceAt(session, key, from, place); found.code != ErrNone) return found;
  postgres::Result result;
  const auto status =
      Run(session,
          postgres::SelectRange(session.names, KeyOf(key), place.has_value(), backwards, filter),
          result, [&](postgres::Parameters& parameters) {
            if (place) BindPlace(parameters, *place);
            if (!filter.Everything()) parameters.Add(FieldValue{filter.part});
            // The row limit is bound last and never below zero: a `most` of -5 is sent as 0.
            parameters.Add(std::int64_t{std::max(most, 0)});
          });
  if (status.code != ErrNone) return status;
  records.resize(static_cast<std::size_t>(result.Rows()));
  for (int row = 0; row < result.Rows(); ++row) {
    auto& placed = records[static_cast<std::size_t>(row)];
    // Only the fields are read, so the blobs of each returned record stay empty.
    columns_.ReadFields(RowColumns(result, row), placed.record.data);
    // Column 0 of the row is the rowid. The position is made for the same key, because PlaceAt
    // needs that key to read it back.
    placed.position = PositionText(key, result.Integer(row, 0));
  }
  return status;
}

// Gives positions without reading any record's fields; like ReadRange, it empties its list first.
FileStatus PostgresFileDriver::Skim(std::int32_t key, const std::string& from, std::int32_t every,
                                    std::int32_t most, const RecordFilter& filter,
                                    std::vector<std::string>& positions) {
  positions.clear();
  auto& session = Current();
  if (!session.connection.IsOpen()) return {.code = ErrNotOpen};
  if (key < 0 || key > KeyCount()) return {.code = ErrNoRecord};
  // A step or limit below 1 is an empty answer, not an error, and returns before `from` is looked
  // up, so a position that no longer exists goes unreported here.
  if (every < 1 || most < 1) return {};
  std::optional<Place> place;
  if (const auto found = PlaceAt(session, key, from, place); found.code != ErrNone) return found;
  postgres::Result result;
  const auto status =
      Run(session, postgres::SelectPlaces(session.names, KeyOf(key), place.has_value(), filter),
          result, [&](postgres::Parameters& parameters) {
            if (place) BindPlace(parameters, *place);
            if (!filter.Everything()) parameters.Add(FieldValue{filter.part});
            // `most` is bound before `every`, the reverse of the argument order.
            parameters.Add(std::int64_t{most});
            parameters.Add(std::int64_t{every});
          });
  if (status.code != ErrNone) return status;
  for (int row = 0; row < result.Rows(); ++row) {
    positions.push_back(PositionText(key, result.Integer(row, 0)));
  }
  return status;
}

}  // namespace rt
