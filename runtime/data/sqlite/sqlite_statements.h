#pragma once
// The SQL texts of the SQLite driver, made from a record layout. Every name is a quoted
// identifier and every value a bound parameter, so nothing in a layout or a record can change what
// a statement does.
//
// Record rows are selected as: rowid, then the fields in layout order, then the blobs.

#include <string>
#include <string_view>

#include "runtime/data/record_layout.h"

namespace rt::sqlite {

std::string Quoted(std::string_view name);
std::string IndexName(const RecordLayout& layout, const KeyLayout& key);

std::string CreateTable(const RecordLayout& layout);
std::string CreateIndex(const RecordLayout& layout, const KeyLayout& key);
std::string DropTable(const RecordLayout& layout);
std::string DropIndex(const RecordLayout& layout, const KeyLayout& key);
std::string Reindex(const RecordLayout& layout);

// Parameters: the fields, then the blobs.
std::string Insert(const RecordLayout& layout);
// Parameters: the fields, then the blobs, then the rowid.
std::string Update(const RecordLayout& layout);
// Parameter: the rowid.
std::string Delete(const RecordLayout& layout);
std::string SelectByRowid(const RecordLayout& layout);
// The first record in the order of `key` (null: record order), or with `after` the first one
// after a place: parameters the key's values, then the rowid.
std::string SelectNext(const RecordLayout& layout, const KeyLayout* key, bool after);

// Schema questions. Parameter: the table's name; answers one row when the table exists.
std::string TableExists();
// Parameter: the table's name; rows: the names of its columns.
std::string TableColumns();
// Parameters: the table's and the index's names; one row, whether it is unique, when it exists.
std::string IndexUniqueness();
// Parameter: the index's name; rows: its columns' names in order.
std::string IndexColumns();

}  // namespace rt::sqlite
