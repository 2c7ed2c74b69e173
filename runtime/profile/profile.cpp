/*
 * Forwards the free profile functions to one process-wide ProfileStore, so reads, writes and
 * flushes from anywhere in the program share the same state.
 */
#include "runtime/profile/profile.h"

#include "runtime/profile/profile_store.h"

namespace rt {

namespace {

// Built at the first call rather than at program start, so other files' static initializers may
// already use profiles; the language runs this construction once even when threads race to it.
ProfileStore& Store() {
  static ProfileStore store;
  return store;
}

}  // namespace

std::string ProfileGet(std::string_view section, std::string_view entry, std::string_view fallback,
                       std::string_view file) {
  std::string value;
  Store().Get(section, entry, fallback, file, value);
  return value;
}

void ProfileGetInto(std::string& value, std::string_view section, std::string_view entry,
                    std::string_view fallback, std::string_view file) {
  Store().Get(section, entry, fallback, file, value);
}

bool ProfilePut(std::string_view section, std::string_view entry, std::string_view value,
                std::string_view file) {
  return Store().Put(section, entry, value, file);
}

bool ProfileFlush() {
  return Store().Flush();
}

}  // namespace rt
