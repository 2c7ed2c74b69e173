#include "runtime/profile/profile_store.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "runtime/core/error_state.h"

namespace rt {

namespace {

constexpr int kMostLinks = 40;  // a longer chain of symbolic links is taken for a loop

// The file that a save of `path` replaces: `path` with every symbolic link followed, or nothing
// for a loop of links.
std::optional<std::filesystem::path> SaveTarget(std::filesystem::path path) {
  for (int link = 0; link < kMostLinks; ++link) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path to = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path ProfileStore::LockFileOf(const std::filesystem::path& target) {
  std::filesystem::path lock = target;
  return lock += ".lock";
}

std::filesystem::path ProfileStore::TemporaryFileOf(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  return temporary += ".tmp";
}

ProfileStore::~ProfileStore() {
  // The runtime's error state, kept per thread, is gone by the time the process's statics go.
  SaveGathered(false);
}

ProfileStore::File* ProfileStore::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  // Calls keep to one file for a while: the name given last is tried before the index.
  Placement* placement = lastPlacement_ != nullptr && name == lastName_ ? lastPlacement_ : nullptr;
  if (placement == nullptr) {
    const auto placed = placements_.find(name);
    if (placed != placements_.end()) {
      placement = &placed->second;
      lastName_ = name;
      lastPlacement_ = placement;
    }
  }
  if (placement != nullptr && placement->configFolder.empty()) return placement->file;
  // Into a text that keeps its room, as this is asked at every call of a name without a folder.
  ProfileConfigFolderInto(configFolder_);
  if (placement != nullptr && placement->configFolder == configFolder_) return placement->file;
  std::filesystem::path path(std::u8string(name.begin(), name.end()));
  std::string configFolder;
  if (!path.has_parent_path()) {
    configFolder = configFolder_;
    if (configFolder.empty()) return nullptr;
    path = std::filesystem::path(std::u8string(configFolder.begin(), configFolder.end())) / path;
  }
  auto [found, added] = files_.try_emplace(path.native());
  File& file = found->second;
  if (added) {
    file.path = std::move(path);
    file.inDefaultFolder = !configFolder.empty();
  }
  const auto placed =
      placements_.insert_or_assign(std::string(name), Placement{std::move(configFolder), &file});
  lastName_ = name;
  lastPlacement_ = &placed.first->second;
  return &file;
}

void ProfileStore::Sync(File& file, bool always) {
  const std::chrono::milliseconds time = ProfileCoarseTime();
  if (file.loaded && !file.checkDue && !always && time - file.checked < kRecheckAfter) return;
  file.checkDue = false;
  file.checked = time;
  // The held file cannot pass its number on, so an equal stamp means the same file.
  if (file.loaded && ProfileStampOf(file.path) == file.stamp) return;
  ProfileFileSnapshot now = ProfileReadFile(file.path, true);
  if (!now.stamp.exists) now.bytes.emplace();
  file.readable = now.bytes.has_value();
  // The old document is needed only to write its gathered entries again; otherwise it goes before
  // the new one is made.
  if (file.pending.empty()) file.document = ProfileDocument();
  ProfileDocument read(std::move(now.bytes).value_or(std::string()), ProfileNewFileLineEnding());
  // A write the new file cannot hold (another process made it UTF-16) is dropped.
  std::vector<ProfileDocument::Place> pending;
  for (const ProfileDocument::Place place : file.pending) {
    if (const auto moved = read.PutFrom(file.document, place)) pending.push_back(*moved);
  }
  file.document = std::move(read);
  file.pending = std::move(pending);
  file.stamp = now.stamp;
  file.hold = std::move(now.hold);
  file.loaded = true;
}

ProfileFailure ProfileStore::UnderSaveLock(
    File& file, const std::function<ProfileFailure(const std::filesystem::path&)>& save) {
  std::error_code error;
  if (file.inDefaultFolder) std::filesystem::create_directories(file.path.parent_path(), error);
  const std::optional<std::filesystem::path> target = SaveTarget(file.path);
  if (!target) return "its symbolic links go round in a loop";
  const ProfileSaveLock lock(LockFileOf(*target), kLockWait);
  if (!lock.Held()) return lock.Failure();
  Sync(file, true);  // what another process saved must not be lost under ours
  if (!file.readable) return "it cannot be read, and replacing it would lose what it holds";
  // The rename of a save would replace a file that may not be written; refuse as writing it would.
  if (file.stamp.exists) {
    errno = 0;
    if (!std::ofstream(*target, std::ios::in | std::ios::out | std::ios::binary)) {
      return errno != 0 ? std::generic_category().message(errno) : "it may not be written";
    }
  }
  return save(*target);
}

ProfileFailure ProfileStore::CanSave(File& file) {
  return UnderSaveLock(file, [](const std::filesystem::path&) { return ProfileFailure(); });
}

ProfileFailure ProfileStore::Save(File& file) {
  // Nor, when no other process has replaced the file since it was read, need the lock be taken to
  // find that out: the file on disk holds what the writes left.
  if (file.stamp.exists && !file.document.Changed() && ProfileStampOf(file.path) == file.stamp) {
    file.pending.clear();
    file.reported = false;
    return ProfileFailure();
  }
  return UnderSaveLock(file, [&](const std::filesystem::path& target) {
    // Writes that leave the file's bytes as they are on disk (a setting saved unchanged at every
    // end) are already saved: rewriting would cost a new file and two waits for the disk.
    if (file.stamp.exists && !file.document.Changed()) {
      file.pending.clear();
      file.reported = false;
      return ProfileFailure();
    }
    // Left by a save that was killed: the lock makes the name ours alone.
    std::error_code error;
    const std::filesystem::path temporary = TemporaryFileOf(target);
    std::filesystem::remove(temporary, error);
    ProfileNewFile written(temporary);
    file.document.WriteTo(written);
    ProfileFailure failure = written.Finish();
    if (file.stamp.exists && !failure) {
      const auto status = std::filesystem::status(target, error);
      if (!error) std::filesystem::permissions(temporary, status.permissions(), error);
    }
    if (!failure) failure = ProfileReplaceFile(temporary, target);
    if (failure) {
      std::filesystem::remove(temporary, error);
      return failure;
    }
    ProfileSyncFolder(target.parent_path());
    ProfileFileSnapshot saved = ProfileReadFile(target, false);
    file.stamp = saved.stamp;
    file.hold = std::move(saved.hold);
    file.document.MarkSaved();
    file.pending.clear();
    file.reported = false;
    return ProfileFailure();
  });
}

void ProfileStore::Failed(File& file, const std::string& why, bool setsError) {
  const std::u8string name = file.path.u8string();  // string() may throw for a name on Windows
  file.failure = "cannot save " + std::string(name.begin(), name.end()) + ": " + why;
  if (setsError) SetRuntimeError(ErrNotSaved, file.failure);
  if (file.reported) return;
  file.reported = true;
  std::cerr << "kavrin: " << file.failure << '\n';
}

void ProfileStore::Get(std::string_view section, std::string_view entry, std::string_view fallback,
                       std::string_view name, std::string& value) {
  std::lock_guard lock(mutex_);
  File* file = Find(name);
  if (file != nullptr) Sync(*file);
  if (file == nullptr || !file->document.Get(section, entry, value)) {
    value.assign(ProfileFallback(fallback));
  }
}

bool ProfileStore::ReadyToWrite(File& file) {
  if (file.failed) {
    SetRuntimeError(ErrNotSaved, file.failure);
    return false;
  }
  if (!file.checkedSave) {
    // Starts from the file as it is on disk now, and shows whether it can be saved at all. Writes
    // that a flush could not save are still gathered: they are saved first, or this one fails too.
    const ProfileFailure failure = file.pending.empty() ? CanSave(file) : Save(file);
    if (failure) {
      file.failed = true;
      Failed(file, *failure, true);
      return false;
    }
    file.checkedSave = true;
  } else {
    Sync(file);
  }
  return file.readable;
}

bool ProfileStore::Put(std::string_view section, std::string_view entry, std::string_view value,
                       std::string_view name) {
  if (!ProfileWriteAllowed(section, entry, value)) return false;
  std::lock_guard lock(mutex_);
  File* file = Find(name);
  if (file == nullptr || !ReadyToWrite(*file)) return false;
  const auto place = file->document.Put(section, entry, value);
  if (!place) return false;
  file->pending.push_back(*place);
  return true;
}

bool ProfileStore::Flush() {
  return SaveGathered(true);
}

bool ProfileStore::SaveGathered(bool setsError) {
  std::lock_guard lock(mutex_);
  bool saved = true;
  for (auto& [path, file] : files_) {
    if (!file.pending.empty()) {
      if (const ProfileFailure failure = Save(file)) {
        Failed(file, *failure, setsError);
        saved = false;
      }
    }
    file.checkedSave = false;
    file.failed = false;
    file.checkDue = true;
  }
  return saved;
}

ProfileSectionRun::ProfileSectionRun(ProfileStore& store, std::string_view section,
                                     std::string_view file)
    : lock_(store.mutex_),
      store_(store),
      section_(section),
      sectionAllowed_(ProfileSectionWriteAllowed(section)),
      beforeHeaders_(ProfileSectionBeforeHeaders(section)),
      file_(store.Find(file)) {
  if (file_ != nullptr) store_.Sync(*file_);
}

std::optional<std::uint32_t> ProfileSectionRun::Section() {
  if (!number_) number_ = file_->document.FindSection(section_);
  return number_;
}

void ProfileSectionRun::Get(std::string_view entry, std::string_view fallback, std::string& value) {
  const std::optional<std::uint32_t> section = file_ != nullptr ? Section() : std::nullopt;
  if (!section || !file_->document.GetIn(*section, entry, value)) {
    value.assign(ProfileFallback(fallback));
  }
}

bool ProfileSectionRun::Put(std::string_view entry, std::string_view value, bool distinct) {
  if (!sectionAllowed_ || !ProfileEntryWriteAllowed(beforeHeaders_, entry, value)) return false;
  if (file_ == nullptr) return false;
  if (!writing_) {
    // The checks may read the file again, and a new document numbers its sections anew.
    number_.reset();
    distinctBegun_ = false;
    if (!store_.ReadyToWrite(*file_)) return false;
    writing_ = true;
  }
  ProfileDocument& document = file_->document;
  std::optional<ProfileDocument::Place> place;
  if (!Section()) {
    place = document.Put(section_, entry, value);
  } else if (distinct) {
    if (!std::exchange(distinctBegun_, true)) document.BeginDistinctNames(*number_);
    place = document.PutDistinctIn(*number_, entry, value);
  } else {
    place = document.PutIn(*number_, entry, value);
  }
  if (!place) return false;
  number_ = place->section;
  file_->pending.push_back(*place);
  return true;
}

void ProfileSectionRun::Reserve(std::size_t entries, std::size_t bytes) {
  if (file_ != nullptr && Section()) file_->document.Reserve(*number_, entries, bytes);
}

}  // namespace rt
