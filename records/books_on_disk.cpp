/*
 * Builds the books file's path and the SQLite driver that serves it with the book layout.
 */
#include "records/books_on_disk.h"

#include <system_error>

#include "records/book_record.h"
#include "records/data_folder.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"

std::filesystem::path BooksFilePath() {
  const std::filesystem::path folder = RecordsDataFolder();
  // With an error code to fill, create_directories reports a failure there instead of throwing.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  return folder / "books.sqlite";
}

std::unique_ptr<rt::FileDriver> BooksDriver(const std::filesystem::path& path) {
  return std::make_unique<rt::SqliteFileDriver>(path.string(), BookLayout());
}
