/*
 * Hands the SQL to books_sql::Run and turns the text it returns into a gtest assertion result.
 */
#include "tests/e2e/books_file.h"

#include "tools/books-sql/books_sql.h"

namespace e2e {

::testing::AssertionResult WriteBooksAsAnotherProgram(const std::filesystem::path& file,
                                                      const std::string& sql) {
  const std::string why = books_sql::Run(file.string(), sql);
  // Empty text counts as success; anything else becomes the failure message.
  if (!why.empty()) return ::testing::AssertionFailure() << why;
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
