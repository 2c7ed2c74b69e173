/*
 * Forwards the public profile calls to one process-wide ProfileStore: single calls go straight to
 * it, while a ProfileSection works through a ProfileSectionRun that it owns on the same store.
 */
#include "runtime/profile/profile.h"

#include "runtime/profile/profile_store.h"

namespace rt {

namespace {

ProfileStore& Store() {
  // Built at the first profile call, so a call made while another file's statics are initialized
  // still finds it ready.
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

ProfileSection::ProfileSection(std::string_view section, std::string_view file)
    : run_(std::make_unique<ProfileSectionRun>(Store(), section, file)) {}

// Defined here, where ProfileSectionRun is a complete type: the header only declares it, and
// unique_ptr must see all of it to delete it.
ProfileSection::~ProfileSection() = default;

void ProfileSection::GetInto(std::string& value, std::string_view entry,
                             std::string_view fallback) {
  run_->Get(entry, fallback, value);
}

bool ProfileSection::Put(std::string_view entry, std::string_view value) {
  return run_->Put(entry, value);
}

bool ProfileSection::PutDistinct(std::string_view entry, std::string_view value) {
  // The caller vouches that the names differ; nothing here checks for a repeat.
  return run_->Put(entry, value, true);
}

void ProfileSection::Reserve(std::size_t entries, std::size_t bytes) {
  run_->Reserve(entries, bytes);
}

}  // namespace rt
