// Books on a PostgreSQL server, for a build with the server's driver.

#include <iostream>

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
  // A password on the command line or in the profile is in the clear for others to read: it is
  // not used, and libpq looks where it keeps passwords.
  const auto withoutPassword = rt::postgres::WithoutPassword(location);
  if (withoutPassword) {
    std::cerr << "kavrin-records: the password in the location is not used; keep it in "
                 "~/.pgpass or PGPASSWORD\n";
  }
  return std::make_unique<rt::PostgresFileDriver>(withoutPassword.value_or(location), BookLayout());
}
