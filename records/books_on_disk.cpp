/*
 * Settles which location the books are kept at and picks the driver for it. A location given by
 * the caller wins over the profile's, and either may name a server or a SQLite file.
 */
#include "records/books_on_disk.h"

#include <system_error>

#include "records/book_record.h"
#include "records/data_folder.h"
#include "records/records_profile.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/profile/profile.h"

std::filesystem::path BooksFilePath() {
  const std::filesystem::path folder = RecordsDataFolder();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  // With an empty folder this is the bare file name, relative to the working directory.
  return folder / "books.sqlite";
}

std::string BooksLocation(const std::string& given) {
  if (!given.empty()) return given;
  auto location = rt::ProfileGet("Data", "Database", "", kRecordsProfile);
  return location.empty() ? BooksFilePath().string() : location;
}

std::unique_ptr<rt::FileDriver> BooksDriver(const std::string& location) {
  if (NamesServer(location)) return ServerBooksDriver(location);
  return std::make_unique<rt::SqliteFileDriver>(location, BookLayout());
}
