#include "runtime/data/sqlite/sqlite_statements.h"

#include "runtime/data/field_values.h"

namespace rt::sqlite {
namespace {

constexpr std::string_view kRowid = "\"rowid\"";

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

// "a", "b", ... for the fields (and the blobs), each followed by `suffix`.
std::string FieldColumns(const RecordLayout& layout, bool blobs, std::string_view suffix) {
  std::string columns;
  const auto add = [&](const std::string& name) {
    if (!columns.empty()) columns += ", ";
    columns += Quoted(name);
    columns += suffix;
  };
  for (const auto& field : layout.fields) add(field.name);
  if (blobs) {
    for (const auto& blob : layout.blobs) add(blob);
  }
  return columns;
}

std::string KeyColumns(const RecordLayout& layout, const KeyLayout& key) {
  std::string columns;
  for (const auto index : key.fields) {
    columns += Quoted(layout.fields[static_cast<std::size_t>(index)].name) + ", ";
  }
  return columns;
}

std::string Parameters(std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += i == 0 ? "?" : ", ?";
  return list;
}

std::string SelectRecords(const RecordLayout& layout) {
  std::string columns = FieldColumns(layout, true, "");
  return "SELECT " + std::string(kRowid) + (columns.empty() ? "" : ", " + columns) + " FROM " +
         Quoted(layout.table);
}

}  // namespace

std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string IndexName(const RecordLayout& layout, const KeyLayout& key) {
  return layout.table + "." + key.name;
}

std::string CreateTable(const RecordLayout& layout) {
  std::string sql =
      "CREATE TABLE " + Quoted(layout.table) + " (" + std::string(kRowid) + " INTEGER PRIMARY KEY";
  for (const auto& field : layout.fields)
    sql += ", " + Quoted(field.name) + " " + ColumnType(field);
  for (const auto& blob : layout.blobs) sql += ", " + Quoted(blob) + " BLOB";
  return sql + ")";
}

std::string CreateIndex(const RecordLayout& layout, const KeyLayout& key) {
  auto columns = KeyColumns(layout, key);
  columns.resize(columns.size() - 2);  // the last ", "
  return std::string(key.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
         Quoted(IndexName(layout, key)) + " ON " + Quoted(layout.table) + " (" + columns + ")";
}

std::string DropTable(const RecordLayout& layout) {
  return "DROP TABLE IF EXISTS " + Quoted(layout.table);
}

std::string DropIndex(const RecordLayout& layout, const KeyLayout& key) {
  return "DROP INDEX IF EXISTS " + Quoted(IndexName(layout, key));
}

std::string Reindex(const RecordLayout& layout) {
  return "REINDEX " + Quoted(layout.table);
}

std::string Insert(const RecordLayout& layout) {
  const auto count = layout.fields.size() + layout.blobs.size();
  return "INSERT INTO " + Quoted(layout.table) + " (" + FieldColumns(layout, true, "") +
         ") VALUES (" + Parameters(count) + ")";
}

std::string Update(const RecordLayout& layout) {
  return "UPDATE " + Quoted(layout.table) + " SET " + FieldColumns(layout, true, " = ?") +
         " WHERE " + std::string(kRowid) + " = ?";
}

std::string Delete(const RecordLayout& layout) {
  return "DELETE FROM " + Quoted(layout.table) + " WHERE " + std::string(kRowid) + " = ?";
}

std::string SelectByRowid(const RecordLayout& layout) {
  return SelectRecords(layout) + " WHERE " + std::string(kRowid) + " = ?";
}

std::string SelectNext(const RecordLayout& layout, const KeyLayout* key, bool after) {
  const auto order =
      (key != nullptr ? KeyColumns(layout, *key) : std::string{}) + std::string(kRowid);
  const auto values = key != nullptr ? key->fields.size() + 1 : 1;
  std::string sql = SelectRecords(layout);
  if (after) sql += " WHERE (" + order + ") > (" + Parameters(values) + ")";
  return sql + " ORDER BY " + order + " LIMIT 1";
}

std::string TableExists() {
  return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE";
}

std::string TableColumns() {
  return "SELECT name FROM pragma_table_info(?)";
}

std::string IndexUniqueness() {
  return "SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ? COLLATE NOCASE";
}

std::string IndexColumns() {
  return "SELECT name FROM pragma_index_info(?) ORDER BY seqno";
}

}  // namespace rt::sqlite
