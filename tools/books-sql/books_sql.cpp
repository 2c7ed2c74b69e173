#include "tools/books-sql/books_sql.h"

#include "runtime/core/collation.h"
#include "runtime/data/sqlite/sqlite_database.h"

namespace books_sql {

std::string Run(const std::string& file, const std::string& sql) {
  rt::sqlite::Database database;
  const auto opened = database.Open(file, rt::sqlite::Database::Access::ReadWrite);
  if (opened.code != 0) return "not opened: " + opened.driverText;
  database.Teach(rt::MakeCollation());
  const auto status = database.Execute(sql);
  return status.code != 0 ? status.driverText : std::string();
}

}  // namespace books_sql
