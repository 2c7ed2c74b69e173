#include "runtime/profile/profile_store.h"

#include <fstream>
#include <optional>
#include <system_error>

namespace rt {

namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

ProfileStore::~ProfileStore() {
  Flush();
}

ProfileStore::File* ProfileStore::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto placed = placements_.find(name);
  if (placed != placements_.end()) {
    const Placement& placement = placed->second;
    if (placement.configFolder.empty() || placement.configFolder == ProfileConfigFolder()) {
      return placement.file;
    }
  }
  std::filesystem::path path(std::u8string(name.begin(), name.end()));
  std::string configFolder;
  if (!path.has_parent_path()) {
    configFolder = ProfileConfigFolder();
    if (configFolder.empty()) return nullptr;
    path = std::filesystem::path(std::u8string(configFolder.begin(), configFolder.end())) / path;
  }
  auto [found, added] = files_.try_emplace(path.native());
  File& file = found->second;
  if (added) {
    file.path = std::move(path);
    file.inDefaultFolder = !configFolder.empty();
  }
  placements_.insert_or_assign(std::string(name), Placement{std::move(configFolder), &file});
  return &file;
}

void ProfileStore::Sync(File& file, bool always) {
  const auto time = std::chrono::steady_clock::now();
  if (file.loaded && !file.checkDue && !always && time - file.checked < kRecheckAfter) return;
  file.checkDue = false;
  file.checked = time;
  const ProfileFileStamp now = ProfileStampOf(file.path);
  if (file.loaded && now == file.stamp) return;
  std::optional<std::string> bytes;
  if (now.regular) {
    bytes = ReadWholeFile(file.path);
  } else if (!now.exists) {
    bytes.emplace();
  }
  file.document = ProfileDocument(bytes ? std::string_view(*bytes) : std::string_view{},
                                  ProfileNewFileLineEnding());
  file.stamp = now;
  file.loaded = true;
  file.readable = bytes.has_value();
  // A write the new file cannot hold (another process made it UTF-16) is dropped.
  for (const Write& write : file.pending) {
    file.document.Put(write.section, write.entry, write.value);
  }
}

bool ProfileStore::Save(File& file) {
  std::error_code error;
  const std::filesystem::path folder = file.path.parent_path();
  if (file.inDefaultFolder) std::filesystem::create_directories(folder, error);
  // The rename below would replace a file that may not be written; refuse as writing it would.
  if (file.stamp.exists &&
      !std::ofstream(file.path, std::ios::in | std::ios::out | std::ios::binary)) {
    return false;
  }
  std::string suffix = ".";
  suffix += std::to_string(random_());
  suffix += ".tmp";
  std::filesystem::path temporary = file.path;
  temporary += suffix;
  if (!ProfileWriteNewFile(temporary, file.document.Bytes())) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  if (file.stamp.exists) {
    const auto status = std::filesystem::status(file.path, error);
    if (!error) std::filesystem::permissions(temporary, status.permissions(), error);
  }
  std::filesystem::rename(temporary, file.path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  ProfileSyncFolder(folder);
  file.stamp = ProfileStampOf(file.path);
  file.readable = true;
  file.pending.clear();
  file.written = true;
  return true;
}

std::string ProfileStore::Get(std::string_view section, std::string_view entry,
                              std::string_view fallback, std::string_view name) {
  std::lock_guard lock(mutex_);
  File* file = Find(name);
  if (file == nullptr) return ProfileFallback(fallback);
  Sync(*file);
  std::optional<std::string> value = file->document.Get(section, entry);
  return value ? std::move(*value) : ProfileFallback(fallback);
}

bool ProfileStore::Put(std::string_view section, std::string_view entry, std::string_view value,
                       std::string_view name) {
  if (!ProfileWriteAllowed(section, entry, value)) return false;
  std::lock_guard lock(mutex_);
  File* file = Find(name);
  if (file == nullptr || file->failed) return false;
  Sync(*file, !file->written);        // a write to disk must start from the file as it is now
  if (!file->readable) return false;  // replacing it would lose what it holds
  if (!file->document.Put(section, entry, value)) return false;
  file->pending.push_back({std::string(section), std::string(entry), std::string(value)});
  if (file->written || Save(*file)) return true;
  // Nothing of this write may stay: read the file again with only the earlier writes.
  file->pending.pop_back();
  file->loaded = false;
  Sync(*file);
  file->failed = true;
  return false;
}

void ProfileStore::Flush() {
  std::lock_guard lock(mutex_);
  for (auto& [path, file] : files_) {
    if (!file.pending.empty()) {
      Sync(file, true);  // another process's change must not be lost under ours
      if (file.readable) Save(file);
    }
    file.written = false;
    file.failed = false;
    file.checkDue = true;
  }
}

}  // namespace rt
