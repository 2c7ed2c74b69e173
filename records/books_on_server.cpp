// Books on a PostgreSQL server, for a build with the server's driver.

#include "records/book_record.h"
#include "records/books_on_disk.h"
#include "runtime/data/postgres/pg_connection.h"
#include "runtime/data/postgres/postgres_file_driver.h"

bool NamesServer(const std::string& location) {
  return rt::PostgresFileDriver::NamesServer(location);
}

std::string ShownLocation(const std::string& location) {
  return NamesServer(location) ? rt::postgres::Shown(location) : location;
}

std::unique_ptr<rt::FileDriver> ServerBooksDriver(const std::string& location) {
  return std::make_unique<rt::PostgresFileDriver>(location, BookLayout());
}
