/*
 * Places the data folder under APPDATA; an unset or empty variable gives an empty path.
 */
#include <cstdlib>

#include "records/data_folder.h"

std::filesystem::path RecordsDataFolder() {
  const char* appData = std::getenv("APPDATA");
  if (appData == nullptr || *appData == '\0') return {};
  return std::filesystem::path(appData) / "kavrin";
}
