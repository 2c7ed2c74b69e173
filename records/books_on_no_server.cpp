// A build without the PostgreSQL driver: a server's URI is still known for one, and shown without
// what follows its scheme (where a password could stand), but no books are kept there.

#include "records/books_on_disk.h"

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

}  // namespace

bool NamesServer(const std::string& location) {
  for (const auto scheme : kSchemes) {
    if (location.starts_with(scheme)) return true;
  }
  return false;
}

std::string ShownLocation(const std::string& location) {
  return NamesServer(location) ? location.substr(0, location.find("//") + 2) + "..." : location;
}

std::unique_ptr<rt::FileDriver> ServerBooksDriver(const std::string&) {
  return nullptr;
}
