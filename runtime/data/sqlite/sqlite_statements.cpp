#include "runtime/data/sqlite/sqlite_statements.h"

#include <algorithm>

#include "runtime/data/field_values.h"

namespace rt::sqlite {
namespace {

// Already quoted, so it is joined in as it is; passing it through Quoted would double its quotes.
constexpr std::string_view kRowid = "\"rowid\"";

// SQLite treats these types as affinities, not as limits, so a column may still hold a value of
// another kind that some other program stored.
std::string ColumnType(const FieldLayout& field) {
  switch (KindOf(field)) {
    case FieldKind::Integer:
      return "INTEGER";
    case FieldKind::Real:
      return "REAL";
    default:
      return "TEXT";
  }
}

// "a", "b", ... for the fields (and the blobs), each followed by `suffix`, `separator` between
// them and `lead` before the first.
std::string FieldColumns(const RecordLayout& layout, bool blobs, std::string_view suffix,
                         std::string_view separator = ", ", std::string_view lead = "") {
  std::string columns;
  const auto add = [&](const std::string& name) {
    // `lead` is written only when there is a column, so an empty layout gives an empty text that
    // can be appended anywhere. Fields A and B with suffix " IS ?" and " AND " as both separator
    // and lead give: AND "A" IS ? AND "B" IS ?
    columns += columns.empty() ? lead : separator;
    columns += Quoted(name);
    columns += suffix;
  };
  for (const auto& field : layout.fields) add(field.name);
  if (blobs) {
    for (const auto& blob : layout.blobs) add(blob);
  }
  return columns;
}

// A key's field `index` as its order compares it: a collated key's texts by the layout's collation.
std::string KeyColumn(const RecordLayout& layout, const KeyLayout& key, std::int32_t index) {
  const auto& field = layout.fields[static_cast<std::size_t>(index)];
  std::string column = Quoted(field.name);
  if (key.collated && !layout.collation.empty() && KindOf(field) == FieldKind::Text) {
    column += " COLLATE " + Quoted(layout.collation);
  }
  return column;
}

// The key's columns, each followed by ", "; `ordered`: as its order compares them.
std::string KeyColumns(const RecordLayout& layout, const KeyLayout& key, bool ordered = true) {
  std::string columns;
  for (const auto index : key.fields) {
    columns += (ordered ? KeyColumn(layout, key, index)
                        : Quoted(layout.fields[static_cast<std::size_t>(index)].name)) +
               ", ";
  }
  return columns;
}

// " AND " (or `lead`) and the condition that one of `filter`'s fields holds the text of the
// filter's one parameter; nothing for a filter that lets every record through.
std::string Filtered(const RecordLayout& layout, const RecordFilter& filter,
                     std::string_view lead = " AND ") {
  if (filter.Everything()) return {};
  std::string condition = std::string(lead) + std::string(kHoldsText) + "(?";
  for (const auto index : filter.fields) {
    if (index >= 0 && static_cast<std::size_t>(index) < layout.fields.size()) {
      condition += ", " + Quoted(layout.fields[static_cast<std::size_t>(index)].name);
    }
  }
  return condition + ")";
}

std::string Parameters(std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += i == 0 ? "?" : ", ?";
  return list;
}

// " WHERE" the row of a rowid whose every column IS its value as read: the parameters.
std::string AsRead(const RecordLayout& layout) {
  // IS matches NULL with NULL, where = would never find a row holding one. The rowid is bound
  // first, then the value of every field and blob in layout order.
  return " WHERE " + std::string(kRowid) + " = ?" +
         FieldColumns(layout, true, " IS ?", " AND ", " AND ");
}

// The columns a scan by `key` (null: record order) goes by: the key's, then the rowid.
std::string OrderColumns(const RecordLayout& layout, const KeyLayout* key) {
  // Ending with the rowid makes the order total, so records with equal keys keep a fixed sequence
  // and a place falls between exactly two of them.
  return (key != nullptr ? KeyColumns(layout, *key) : std::string{}) + std::string(kRowid);
}

// The columns of the order of `key` one by one: the key's, then the rowid.
std::vector<std::string> Ordering(const RecordLayout& layout, const KeyLayout* key) {
  std::vector<std::string> columns;
  if (key != nullptr) {
    for (const auto index : key->fields) columns.push_back(KeyColumn(layout, *key, index));
  }
  columns.emplace_back(kRowid);
  return columns;
}

// The condition on the records after a place in the order of `key`; `before`: before it.
// Parameters ?1 to ?n: the place's key values as stored, ?n+1 its rowid.
std::string Beyond(const RecordLayout& layout, const KeyLayout* key,
                   const std::vector<bool>& nullAt, bool before) {
  const auto values = key != nullptr ? key->fields.size() + 1 : 1;
  std::string after;
  // A row-value comparison that reaches a NULL in the place answers NULL, never true, so records
  // after it would be missed; hence the second form.
  if (std::find(nullAt.begin(), nullAt.end(), true) == nullAt.end()) {
    // One row-value comparison, which an index answers by seeking.
    after = "(" + OrderColumns(layout, key) + ") > (" + Parameters(values) + ")";
  } else {
    // Lexicographic order spelled out: equal on the first i values, then greater on value i.
    const auto columns = Ordering(layout, key);
    // For a key (A, B) and a place (5, NULL, rowid 7) this gives: ("A" > ?1) OR ("A" IS ?1 AND "B"
    // IS NOT NULL) OR ("A" IS ?1 AND "B" IS ?2 AND "rowid" > ?3). The NULL still has to be bound,
    // as ?2 is used by the last term.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      after += after.empty() ? "(" : " OR (";
      for (std::size_t j = 0; j < i; ++j) {
        after += columns[j] + " IS ?" + std::to_string(j + 1) + " AND ";
      }
      // The rowid's index lies past the end of `nullAt`, so it is always compared by value. NULL
      // sorts first, so everything that is not NULL comes after it.
      const bool null = i < nullAt.size() && nullAt[i];
      after += columns[i] + (null ? " IS NOT NULL" : " > ?" + std::to_string(i + 1)) + ")";
    }
  }
  if (!before) return after;
  // Before is every other record but the place's own. A comparison with a NULL column answers
  // NULL, and NULL sorts first: such a record is before the place, so "not after" is "IS NOT 1".
  return "(" + after + ") IS NOT 1 AND " + std::string(kRowid) + " IS NOT ?" +
         std::to_string(values);
}

std::string SelectRecords(const RecordLayout& layout) {
  std::string columns = FieldColumns(layout, true, "");
  return "SELECT " + std::string(kRowid) + (columns.empty() ? "" : ", " + columns) + " FROM " +
         Quoted(layout.table);
}

}  // namespace

// Identifiers cannot be bound as parameters, so a quote inside a name is doubled to keep it part
// of the name: a"b becomes "a""b".
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Index names are shared by the whole database, so the table's name keeps equal key names of two
// tables apart. The result must be quoted as one name, or SQLite would read the part before the
// dot as a schema.
std::string IndexName(const RecordLayout& layout, const KeyLayout& key) {
  return layout.table + "." + key.name;
}

// A table that already exists is left alone without comparing its columns, so success does not
// show that it fits the layout.
std::string CreateTable(const RecordLayout& layout) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + Quoted(layout.table) + " (" +
                    std::string(kRowid) + " INTEGER PRIMARY KEY";
  for (const auto& field : layout.fields)
    sql += ", " + Quoted(field.name) + " " + ColumnType(field);
  for (const auto& blob : layout.blobs) sql += ", " + Quoted(blob) + " BLOB";
  return sql + ")";
}

std::string CreateIndex(const RecordLayout& layout, const KeyLayout& key) {
  auto columns = KeyColumns(layout, key);
  // Relies on the key having at least one field, so that there is a separator to cut.
  columns.resize(columns.size() - 2);  // the last ", "
  return std::string(key.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS "
                                : "CREATE INDEX IF NOT EXISTS ") +
         Quoted(IndexName(layout, key)) + " ON " + Quoted(layout.table) + " (" + columns + ")";
}

// CREATE INDEX IF NOT EXISTS keeps any index of the same name, whatever its columns, so one that
// differs has to be dropped before it can be made anew.
std::string DropIndex(const RecordLayout& layout, const KeyLayout& key) {
  return "DROP INDEX IF EXISTS " + Quoted(IndexName(layout, key));
}

std::string Reindex(const RecordLayout& layout) {
  return "REINDEX " + Quoted(layout.table);
}

// The rowid is not among the columns, which leaves SQLite to choose the new record's number.
std::string Insert(const RecordLayout& layout) {
  const auto count = layout.fields.size() + layout.blobs.size();
  return "INSERT INTO " + Quoted(layout.table) + " (" + FieldColumns(layout, true, "") +
         ") VALUES (" + Parameters(count) + ")";
}

// Sets every column whatever the row holds now. The rowid is the last parameter here, after all
// the values.
std::string Update(const RecordLayout& layout) {
  return "UPDATE " + Quoted(layout.table) + " SET " + FieldColumns(layout, true, " = ?") +
         " WHERE " + std::string(kRowid) + " = ?";
}

std::string Delete(const RecordLayout& layout) {
  return "DELETE FROM " + Quoted(layout.table) + " WHERE " + std::string(kRowid) + " = ?";
}

// Parameters run in three groups: the new values of the changed columns, the rowid, then the
// as-read values of all columns. With three columns and only the second changed, ?1 is its new
// value, ?2 the rowid and ?3 to ?5 the values as read. At least one column must be changed, or SET
// would have nothing after it.
std::string CheckedUpdate(const RecordLayout& layout, const std::vector<bool>& changed) {
  std::string set;
  // Counts on through both loops, so that `changed` is indexed by fields first and blobs after
  // them.
  std::size_t column = 0;
  const auto add = [&](const std::string& name) {
    if (column < changed.size() && changed[column])
      set += (set.empty() ? "" : ", ") + Quoted(name) + " = ?";
    ++column;
  };
  for (const auto& field : layout.fields) add(field.name);
  for (const auto& blob : layout.blobs) add(blob);
  return "UPDATE " + Quoted(layout.table) + " SET " + set + AsRead(layout);
}

std::string CheckedDelete(const RecordLayout& layout) {
  return "DELETE FROM " + Quoted(layout.table) + AsRead(layout);
}

// Gives one row while the record is as read, and none when it was changed or is gone; the two
// cases look alike here. Parameters are those of CheckedDelete.
std::string CheckRecord(const RecordLayout& layout) {
  return "SELECT 1 FROM " + Quoted(layout.table) + AsRead(layout);
}

std::string SelectByRowid(const RecordLayout& layout) {
  return SelectRecords(layout) + " WHERE " + std::string(kRowid) + " = ?";
}

std::string SelectAll(const RecordLayout& layout, const KeyLayout* key) {
  return SelectRecords(layout) + " ORDER BY " + OrderColumns(layout, key);
}

// The condition and the ORDER BY use the same columns, so the first row is the record directly
// after the place.
std::string SelectAfter(const RecordLayout& layout, const KeyLayout* key,
                        const std::vector<bool>& nullAt) {
  return SelectRecords(layout) + " WHERE " + Beyond(layout, key, nullAt, false) + " ORDER BY " +
         OrderColumns(layout, key);
}

std::string CountRecords(const RecordLayout& layout, const RecordFilter& filter) {
  return "SELECT count(*) FROM " + Quoted(layout.table) + Filtered(layout, filter, " WHERE ");
}

std::string CountBefore(const RecordLayout& layout, const KeyLayout* key,
                        const std::vector<bool>& nullAt, const RecordFilter& filter) {
  return "SELECT count(*) FROM " + Quoted(layout.table) + " WHERE " +
         Beyond(layout, key, nullAt, true) + Filtered(layout, filter);
}

std::string SelectKeyOf(const RecordLayout& layout, const KeyLayout* key) {
  std::string columns = key != nullptr ? KeyColumns(layout, *key, false) : std::string{};
  columns = columns.empty() ? "NULL" : columns.substr(0, columns.size() - 2);
  return "SELECT " + columns + " FROM " + Quoted(layout.table) + " WHERE " + std::string(kRowid) +
         " = ?";
}

std::string SelectRange(const RecordLayout& layout, const KeyLayout* key, bool place,
                        const std::vector<bool>& nullAt, bool backwards,
                        const RecordFilter& filter) {
  std::string sql = "SELECT " + std::string(kRowid) + FieldColumns(layout, false, "", ", ", ", ") +
                    " FROM " + Quoted(layout.table);
  if (place) sql += " WHERE " + Beyond(layout, key, nullAt, backwards);
  sql += Filtered(layout, filter, place ? " AND " : " WHERE ");
  std::string order;
  for (const auto& column : Ordering(layout, key)) {
    order += (order.empty() ? "" : ", ") + column + (backwards ? " DESC" : "");
  }
  return sql + " ORDER BY " + order + " LIMIT ?";
}

std::string SelectPlaces(const RecordLayout& layout, const KeyLayout* key, bool place,
                         const std::vector<bool>& nullAt, const RecordFilter& filter) {
  return "SELECT " + std::string(kRowid) + " FROM " + Quoted(layout.table) +
         (place ? " WHERE " + Beyond(layout, key, nullAt, false) : std::string{}) +
         Filtered(layout, filter, place ? " AND " : " WHERE ") + " ORDER BY " +
         OrderColumns(layout, key);
}

// NOCASE because SQLite itself matches table names without regard to ASCII case.
std::string TableExists() {
  return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE";
}

std::string TableColumns() {
  return "SELECT name FROM pragma_table_info(?)";
}

// The column's name is an SQL keyword and has to be quoted.
std::string IndexUniqueness() {
  return "SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ? COLLATE NOCASE";
}

std::string IndexColumns() {
  return "SELECT name || ' ' || coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno";
}

}  // namespace rt::sqlite
