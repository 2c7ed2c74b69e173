/*
 * Builds SQL text from names that are already quoted and sends nothing itself; callers bind values
 * in the order the builders number them. The helpers in the unnamed namespace each make one
 * clause, and the exported functions join those clauses into statements. Index creation, the
 * comparison with a place and ORDER BY share one column list from Ordering, so a scan's seek and
 * sort agree with its index. Where clauses are optional, a running parameter number passes from
 * one to the next, so the clauses must be built in the order their parameters are bound.
 */
#include "runtime/data/postgres/pg_statements.h"

#include "runtime/core/typed_ref.h"
#include "runtime/data/field_values.h"
#include "runtime/data/postgres/pg_collations.h"

namespace rt::postgres {
namespace {

// PostgreSQL has no one-byte or unsigned integer types, so TypeByte shares smallint and TypeUShort
// and TypeULong take the next wider signed type. A change here reaches new tables only, since
// CreateTable leaves an existing one as it is.
std::string ColumnType(const FieldLayout& field) {
  switch (field.type) {
    case TypeByte:
    case TypeShort:
      return "smallint NOT NULL DEFAULT 0";
    case TypeUShort:
    case TypeLong:
      return "integer NOT NULL DEFAULT 0";
    case TypeULong:
      return "bigint NOT NULL DEFAULT 0";
    case TypeSReal:
      return "real NOT NULL DEFAULT 0";
    case TypeReal:
      return "double precision NOT NULL DEFAULT 0";
    default:
      // Texts sort by their bytes, as in every other driver, whatever the server's locale.
      return "text COLLATE \"C\" NOT NULL DEFAULT ''";
  }
}

std::string Parameter(int number) {
  return "$" + std::to_string(number);
}

// "$first, $first+1, ..." for `count` parameters.
std::string ParameterList(int first, std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) {
    // ParameterList(4, 3) gives "$4, $5, $6"; a count of 0 gives an empty text.
    list += (i == 0 ? "" : ", ") + Parameter(first + static_cast<int>(i));
  }
  return list;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Fields before blobs is the order in which Insert, CheckedUpdate's `changed` and AsRead count
// their parameters. Another order here would bind values to the wrong columns.
std::vector<std::string> Columns(const Names& names, bool blobs) {
  auto columns = names.fields;
  if (blobs) columns.insert(columns.end(), names.blobs.begin(), names.blobs.end());
  return columns;
}

// The columns of the order of `key` as it compares them: the key's, then the rowid.
std::vector<std::string> Ordering(const Names& names, const KeyLayout* key) {
  std::vector<std::string> columns;
  if (key != nullptr) {
    // Both lists run by field index, so the key's indexes serve either one.
    const auto& compared = key->collated ? names.collated : names.fields;
    for (const auto index : key->fields) {
      columns.push_back(compared[static_cast<std::size_t>(index)]);
    }
  }
  // The rowid makes the order total: records with equal key values still have distinct places, so
  // a scan that resumes after one neither skips nor repeats the others.
  columns.push_back(names.rowid);
  return columns;
}

std::string OrderBy(const Names& names, const KeyLayout* key, bool backwards) {
  std::string order;
  for (const auto& column : Ordering(names, key)) {
    // DESC applies to a single column in SQL, so each one needs its own; otherwise only the rowid
    // would be reversed and the order would no longer be the index read backwards.
    order += (order.empty() ? " ORDER BY " : ", ") + column + (backwards ? " DESC" : "");
  }
  return order;
}

// The records after (or before) a place in the order of `key`; parameters from $1: the place's key
// values, then its rowid. Answers the next parameter's number in `next`.
std::string Beyond(const Names& names, const KeyLayout* key, bool before, int& next) {
  // For a key of two fields a and b this gives "(a, b, rowid) > ($1, $2, $3)" and sets `next` to
  // 4. Row values compare from left to right, and the strict comparison leaves out the place
  // itself.
  const auto columns = Ordering(names, key);
  next = static_cast<int>(columns.size()) + 1;
  return "(" + Joined(columns) + ")" + (before ? " < " : " > ") + "(" +
         ParameterList(1, columns.size()) + ")";
}

// `lead` and the condition that one of `filter`'s fields holds the filter's part, parameter
// `next` (which it moves on); nothing for a filter that lets every record through. Both are
// folded as Names::folding says; the part once per statement.
std::string Filtered(const Names& names, const RecordFilter& filter, std::string_view lead,
                     int& next) {
  // Returns without moving `next`, so a filter that lets everything through takes no parameter and
  // the following clause gets its number.
  if (filter.Everything()) return {};
  const auto folded = [&](const std::string& text) {
    return names.folding.empty() ? "lower(" + text + ")" : Folded(text, names.folding);
  };
  // A subquery that refers to no row is evaluated once and its result reused, so the part is not
  // folded again for each record. All the fields share this one parameter.
  const std::string part = "(SELECT " + folded(Parameter(next) + "::text") + ")";
  std::string condition;
  for (const auto index : filter.fields) {
    if (index < 0 || static_cast<std::size_t>(index) >= names.fields.size()) continue;
    // strpos answers a position from 1, or 0 when the part is not found. Unlike LIKE it gives %
    // and _ in the part no special meaning.
    condition += (condition.empty() ? "" : " OR ") + std::string("strpos(") +
                 folded(names.fields[static_cast<std::size_t>(index)]) + ", " + part + ") > 0";
  }
  ++next;
  return std::string(lead) + "(" + (condition.empty() ? "FALSE" : condition) + ")";
}

// " WHERE" the record of a rowid whose every column is its value as read: parameters from
// `first`, the rowid and then the columns.
std::string AsRead(const Names& names, int first) {
  // Columns carry the table's name because the checked writes also join `held`, whose own rowid
  // column would make a bare one ambiguous. With `first` 3 and two columns, the rowid is $3 and
  // the columns are $4 and $5.
  std::string where = " WHERE " + names.table + "." + names.rowid + " = " + Parameter(first);
  int number = first + 1;
  for (const auto& column : Columns(names, true)) {
    where += " AND " + names.table + "." + column + " IS NOT DISTINCT FROM " + Parameter(number++);
  }
  return where;
}

// The rowid is result column 0, so field i is column i + 1.
std::string SelectRecords(const Names& names, bool blobs) {
  return "SELECT " + Joined([&] {
           auto columns = Columns(names, blobs);
           columns.insert(columns.begin(), names.rowid);
           return columns;
         }()) +
         " FROM " + names.table;
}

// The lock a checked write takes first, on the record of parameter `rowid`.
std::string Held(const Names& names, int rowid) {
  // NOWAIT makes a lock held elsewhere fail the statement at once. The server runs a SELECT in
  // WITH only as far as the main statement reads it, so the write must join `held` or no lock is
  // taken.
  return "WITH held AS (SELECT " + names.rowid + " FROM " + names.table + " WHERE " + names.rowid +
         " = " + Parameter(rowid) + " FOR UPDATE NOWAIT) ";
}

}  // namespace

// Describes with bare names the columns that CreateIndex writes with quoted ones; the two must
// change together. A number in a collated key gets no collation, nor does a text when `collation`
// is empty.
std::vector<IndexColumn> IndexColumns(const RecordLayout& layout, const KeyLayout& key,
                                      const std::string& collation) {
  std::vector<IndexColumn> columns;
  for (const auto index : key.fields) {
    const auto& field = layout.fields[static_cast<std::size_t>(index)];
    const bool collated = key.collated && KindOf(field) == FieldKind::Text;
    columns.push_back({field.name, collated ? collation : std::string()});
  }
  if (!key.unique) columns.push_back({"rowid", {}});
  return columns;
}

std::string IndexName(const RecordLayout& layout, const KeyLayout& key,
                      const std::string& collation) {
  // One collated text is enough to add the suffix; a collated key made of numbers alone keeps the
  // plain "<table>.<key>".
  for (const auto& column : IndexColumns(layout, key, collation)) {
    if (!column.collation.empty()) return layout.table + "." + key.name + "." + collation;
  }
  return layout.table + "." + key.name;
}

std::string CreateTable(const RecordLayout& layout, const Names& names) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + names.table + " (" + names.rowid +
                    " bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  // names.fields must run parallel to layout.fields, as the name and the type are taken by the
  // same index.
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    sql += ", " + names.fields[i] + " " + ColumnType(layout.fields[i]);
  }
  for (const auto& blob : names.blobs) sql += ", " + blob + " bytea NOT NULL DEFAULT ''";
  return sql + ")";
}

std::string CreateIndex(const RecordLayout& layout, const Names& names, std::size_t key) {
  const auto& shape = layout.keys[key];
  auto columns = Ordering(names, &shape);
  // The rowid differs in every row, so leaving it in a unique index would let duplicate keys
  // through.
  if (shape.unique) columns.pop_back();
  return std::string(shape.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS "
                                  : "CREATE INDEX IF NOT EXISTS ") +
         names.indexes[key] + " ON " + names.table + " (" + Joined(columns) + ")";
}

std::string DropIndex(const Names& names, std::size_t key) {
  return "DROP INDEX IF EXISTS " + names.indexes[key];
}

std::string Reindex(const Names& names) {
  return "REINDEX TABLE " + names.table;
}

// The server refuses VACUUM inside a transaction block, so none may be open when this runs.
std::string Vacuum(const Names& names) {
  return "VACUUM (ANALYZE) " + names.table;
}

std::vector<std::string> MakeCounter(const Names& names) {
  // One function serves both triggers: each inserted or deleted row moves the number by one, and
  // TRUNCATE, which fires no row triggers, falls to the ELSE and sets it to 0. The result of an
  // AFTER trigger is ignored, hence RETURN NULL.
  const std::string body = "BEGIN IF TG_OP = 'INSERT' THEN UPDATE " + names.counter +
                           " SET \"rows\" = \"rows\" + 1; ELSIF TG_OP = 'DELETE' THEN UPDATE " +
                           names.counter + " SET \"rows\" = \"rows\" - 1; ELSE UPDATE " +
                           names.counter + " SET \"rows\" = 0; END IF; RETURN NULL; END";
  // The body is quoted by a tag that it does not hold (a table's name could).
  std::string tag = "$count$";
  // The search leaves out the tag's closing dollar, so a body with "$count" anywhere already
  // rejects the first tag and "$count0$" is tried next.
  for (int i = 0; body.find(tag.substr(0, tag.size() - 1)) != std::string::npos; ++i) {
    tag = "$count" + std::to_string(i) + "$";
  }
  // To be run in this order within one transaction, as the table lock taken for the triggers lasts
  // only until the transaction ends. Dropping each trigger first lets the list be run again, and
  // the DELETE before the INSERT keeps the counter at a single row.
  return {
      "CREATE TABLE IF NOT EXISTS " + names.counter + " (\"rows\" bigint NOT NULL)",
      // Another tool's session may look elsewhere: the function looks where it was made.
      "CREATE OR REPLACE FUNCTION " + names.counting +
          "() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS " + tag + body + tag,
      "DROP TRIGGER IF EXISTS count_rows ON " + names.table,
      "CREATE TRIGGER count_rows AFTER INSERT OR DELETE ON " + names.table +
          " FOR EACH ROW EXECUTE FUNCTION " + names.counting + "()",
      "DROP TRIGGER IF EXISTS count_truncate ON " + names.table,
      "CREATE TRIGGER count_truncate AFTER TRUNCATE ON " + names.table +
          " FOR EACH STATEMENT EXECUTE FUNCTION " + names.counting + "()",
      "DELETE FROM " + names.counter,
      "INSERT INTO " + names.counter + " SELECT count(*) FROM " + names.table,
  };
}

// to_regclass answers null for a missing table instead of failing, so the comparison then yields
// no row. A tgenabled of 'D' marks a disabled trigger.
std::string CounterReady() {
  return "SELECT 1 FROM pg_catalog.pg_trigger WHERE tgrelid = to_regclass($1) AND tgname = "
         "'count_rows' AND tgenabled <> 'D' AND to_regclass($2) IS NOT NULL";
}

std::string CountKept(const Names& names) {
  return "SELECT \"rows\" FROM " + names.counter;
}

// This mode conflicts with the lock every write takes and with itself, while plain reads go on. It
// lasts until the transaction ends, so one must be open.
std::string LockFile(const Names& names) {
  return "LOCK TABLE " + names.table + " IN SHARE ROW EXCLUSIVE MODE";
}

std::string HoldRecord(const Names& names) {
  return "SELECT 1 FROM " + names.table + " WHERE " + names.rowid + " = $1 FOR UPDATE NOWAIT";
}

// Waits for its turn and is released by the end of the transaction. The first key, 1 here and 2 in
// TryOpenLock, keeps the two kinds of lock apart, and the schema in the hashed text separates
// tables of the same name.
std::string LockMaking() {
  return "SELECT pg_advisory_xact_lock(1, hashtext(current_schema() || '.' || $1))";
}

// Answers true or false at once instead of waiting. The lock belongs to the session, so a commit
// or rollback does not release it; it lasts until it is unlocked or the connection ends.
std::string TryOpenLock(bool alone) {
  return std::string("SELECT ") + (alone ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared") +
         "(2, hashtext(current_schema() || '.' || $1))";
}

std::string Insert(const Names& names) {
  const auto columns = Columns(names, true);
  // The server does not accept an empty column list, so a table with only a rowid needs this form.
  if (columns.empty()) {
    return "INSERT INTO " + names.table + " DEFAULT VALUES RETURNING " + names.rowid;
  }
  return "INSERT INTO " + names.table + " (" + Joined(columns) + ") VALUES (" +
         ParameterList(1, columns.size()) + ") RETURNING " + names.rowid;
}

// With columns a, b, c and `changed` marking b and c, the new values are $1 and $2, the rowid is
// $3 and the values as read are $4 to $6. At least one column must be marked, or the SET list is
// empty and the statement is invalid.
std::string CheckedUpdate(const Names& names, const std::vector<bool>& changed) {
  std::string set;
  int number = 1;
  const auto columns = Columns(names, true);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i < changed.size() && changed[i]) {
      set += (set.empty() ? "" : ", ") + columns[i] + " = " + Parameter(number++);
    }
  }
  return Held(names, number) + "UPDATE " + names.table + " SET " + set + " FROM held" +
         AsRead(names, number) + " AND " + names.table + "." + names.rowid + " = held." +
         names.rowid;
}

// $1 serves both the lock and the check. No row deleted means that the record is gone or differs
// from what was read; a lock held elsewhere is an error instead.
std::string CheckedDelete(const Names& names) {
  return Held(names, 1) + "DELETE FROM " + names.table + " USING held" + AsRead(names, 1) +
         " AND " + names.table + "." + names.rowid + " = held." + names.rowid;
}

std::string CheckRecord(const Names& names) {
  return "SELECT 1 FROM " + names.table + AsRead(names, 1) + " FOR UPDATE NOWAIT";
}

std::string SelectByRowid(const Names& names) {
  return SelectRecords(names, true) + " WHERE " + names.rowid + " = $1";
}

// The limit takes the first free number: $1 without a place, $3 after a place in a key of one
// field.
std::string SelectNext(const Names& names, const KeyLayout* key, bool place) {
  int next = 1;
  std::string sql = SelectRecords(names, true);
  if (place) sql += " WHERE " + Beyond(names, key, false, next);
  return sql + OrderBy(names, key, false) + " LIMIT " + Parameter(next);
}

std::string CountRecords(const Names& names, const RecordFilter& filter) {
  int next = 1;
  return "SELECT count(*) FROM " + names.table + Filtered(names, filter, " WHERE ", next);
}

// The count is the place's position from 0 among the records that pass the filter.
std::string CountBefore(const Names& names, const KeyLayout* key, const RecordFilter& filter) {
  int next = 1;
  std::string sql =
      "SELECT count(*) FROM " + names.table + " WHERE " + Beyond(names, key, true, next);
  return sql + Filtered(names, filter, " AND ", next);
}

std::string SelectKeyOf(const Names& names, const KeyLayout* key) {
  auto columns = Ordering(names, key);
  // The caller already has the rowid, so it is dropped after a key's columns; in record order it
  // is the only column and must stay.
  if (columns.size() > 1) columns.pop_back();
  return "SELECT " + Joined(columns) + " FROM " + names.table + " WHERE " + names.rowid + " = $1";
}

// Going backwards turns both the comparison and the order, so LIMIT keeps the nearest records:
// before rowid 6 with a limit of 3 come 5, 4, 3, where an ascending order would give 1, 2, 3.
std::string SelectRange(const Names& names, const KeyLayout* key, bool place, bool backwards,
                        const RecordFilter& filter) {
  int next = 1;
  std::string sql = SelectRecords(names, false);
  if (place) sql += " WHERE " + Beyond(names, key, backwards, next);
  sql += Filtered(names, filter, place ? " AND " : " WHERE ", next);
  return sql + OrderBy(names, key, backwards) + " LIMIT " + Parameter(next);
}

// With m = 3 and n = 10 the array holds up to 30 rowids, and elements 10, 20 and 30 are sent. If
// only 25 records follow, the series stops at 20; if none do, the array is empty and no row comes
// back.
std::string SelectPlaces(const Names& names, const KeyLayout* key, bool place,
                         const RecordFilter& filter) {
  int next = 1;
  // The rows' rowids in their order (the key's index alone) gathered into an array on the
  // server, of which every n-th is sent: no row is numbered or compared again.
  std::string ordered = "SELECT " + names.rowid + " FROM " + names.table;
  if (place) ordered += " WHERE " + Beyond(names, key, false, next);
  ordered += Filtered(names, filter, place ? " AND " : " WHERE ", next);
  // The casts make the product a bigint, so a large m times n does not overflow an integer.
  ordered += OrderBy(names, key, false) + " LIMIT " + Parameter(next) + "::bigint * " +
             Parameter(next + 1) + "::bigint";
  // Gathered once: a subquery in FROM would be pulled up into both of its uses, and each would
  // read the rows anew.
  return "WITH placed AS MATERIALIZED (SELECT array(" + ordered +
         ") AS a) SELECT placed.a[i] FROM placed, generate_series(" + Parameter(next + 1) +
         "::integer, cardinality(placed.a), " + Parameter(next + 1) + "::integer) AS i ORDER BY i";
}

std::string TableExists() {
  return "SELECT 1 WHERE to_regclass($1) IS NOT NULL";
}

// System columns have negative numbers, and a dropped column keeps its row in the catalogue, so
// both are filtered out.
std::string TableColumns() {
  return "SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = to_regclass($1) AND "
         "attnum > 0 AND NOT attisdropped";
}

// unnest pairs each column number with its collation, and the ordinality keeps the index's column
// order. The left join keeps columns that have no collation, such as numbers, with a null name; an
// expression has column number 0 and gives no row.
std::string IndexShape() {
  return "SELECT x.indisunique, a.attname, c.collname FROM pg_catalog.pg_index x "
         "JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
         "CROSS JOIN LATERAL unnest(x.indkey::int2[], x.indcollation::oid[]) WITH ORDINALITY AS "
         "k(attnum, collid, place) "
         "JOIN pg_catalog.pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
         "LEFT JOIN pg_catalog.pg_collation c ON c.oid = k.collid AND c.collnamespace = "
         "'pg_catalog'::regnamespace "
         "WHERE x.indrelid = to_regclass($1) AND i.relname = $2 ORDER BY k.place";
}

}  // namespace rt::postgres
