#include <cstdlib>

#include "records/data_folder.h"

namespace {

// A variable's value; empty when it is unset or empty.
std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::filesystem::path{} : std::filesystem::path(value);
}

}  // namespace

std::filesystem::path RecordsDataFolder() {
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  const auto data = FromEnvironment("XDG_DATA_HOME");
  if (data.is_absolute()) return data / "kavrin";
  const auto home = FromEnvironment("HOME");
  if (home.empty()) return {};
  return home / ".local" / "share" / "kavrin";
}
