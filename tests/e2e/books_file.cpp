#include "tests/e2e/books_file.h"

#include "runtime/core/collation.h"
#include "runtime/data/sqlite/sqlite_database.h"

namespace e2e {

::testing::AssertionResult WriteBooksAsAnotherProgram(const std::filesystem::path& file,
                                                      const std::string& sql) {
  const auto collation = rt::MakeCollation();
  rt::sqlite::Database database;
  const auto opened = database.Open(file.string(), rt::sqlite::Database::Access::ReadWrite);
  if (opened.code != 0) return ::testing::AssertionFailure() << "not opened: " << opened.driverText;
  database.Teach(*collation);
  const auto status = database.Execute(sql);
  if (status.code != 0) return ::testing::AssertionFailure() << status.driverText;
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
