#pragma once
// The profile files a process works on, kept parsed in memory between calls.
//
// The file on disk is compared with what was read (ProfileStampOf) at its first use after each
// flush, which the runtime does whenever the program waits for the user, and at any use once
// kRecheckAfter has passed since the last comparison: a change made by another process is seen
// from then on. Checking at every call would cost a system call per entry. The first write after a
// flush checks, under the save lock, that the file can be saved at all; writes are gathered in
// memory (and re-applied should another process change the file meanwhile) until Flush puts them
// on disk in one save, so that the file never holds part of what was written between two flushes
// (a list's count without its entries). Once a write has failed, the file's further writes fail at
// once until the next flush: trying each again would read the whole file back per write, and a list
// written to a file that cannot be written would cost O(n^2). A save that fails (no room, a refused
// rename) keeps its writes gathered, to be saved by the next flush or before the next write; each
// failure sets the runtime's error state (ErrNotSaved), and the first of a run of failures of one
// file says on standard error which file could not be saved and why. A file goes to disk whole:
// written to a temporary file in its folder, then renamed over the old one, so it is never
// half-written.
//
// Saves of one file by several processes are ordered by a lock (ProfileSaveLock) held from
// comparing with the disk, through merging the gathered writes into what another process saved,
// to the rename. Under it the temporary file has one name, so a save that was killed leaves at
// most that file, which the next save replaces. A profile that is a symbolic link is saved through
// it: the link's target is replaced, in the target's folder, and the link stays.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/profile/profile_document.h"
#include "runtime/profile/profile_platform.h"

namespace rt {

class ProfileSectionRun;

class ProfileStore {
 public:
  static constexpr std::chrono::milliseconds kRecheckAfter{5};
  // How long a save waits for another process's save of the same file before it fails.
  static constexpr std::chrono::milliseconds kLockWait{3000};

  // The files that saving `target` (no link) makes beside it: the lock and the temporary file.
  static std::filesystem::path LockFileOf(const std::filesystem::path& target);
  static std::filesystem::path TemporaryFileOf(const std::filesystem::path& target);

  ProfileStore() = default;
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;
  // Gathered writes still reach the disk when the process ends normally.
  ~ProfileStore();

  void Get(std::string_view section, std::string_view entry, std::string_view fallback,
           std::string_view file, std::string& value);
  bool Put(std::string_view section, std::string_view entry, std::string_view value,
           std::string_view file);
  // Answers false when a file's gathered writes could not be saved.
  bool Flush();

 private:
  friend class ProfileSectionRun;

  struct File {
    std::filesystem::path path;
    ProfileDocument document;  // the file as read, with `pending` applied
    ProfileFileStamp stamp;    // the file on disk that `document` was read from
    ProfileFileHold hold;      // keeps `stamp` that file's own
    bool loaded = false;
    bool readable = false;                // false: the file exists but could not be read
    bool inDefaultFolder = false;         // the folder is ours to make
    bool checkedSave = false;             // a write since the last flush found that it can be saved
    bool failed = false;                  // a write failed since the last flush
    bool reported = false;                // a failure was said since the last successful save
    std::string failure;                  // which file could not be saved and why, the last time
    bool checkDue = true;                 // compare with the disk at the next use
    std::chrono::milliseconds checked{};  // when, by ProfileCoarseTime
    // The entries written in memory and not yet on disk, by their places in `document`, to be
    // written again into the file should another process change it.
    std::vector<ProfileDocument::Place> pending;
  };

  // The file a profile call names, or null when it has no place (an empty name, or no
  // configuration folder for a name without a folder).
  File* Find(std::string_view name);
  // Brings the document up to date with the disk when a comparison is due (or `always`).
  void Sync(File& file, bool always = false);
  // Runs `save` on the file's target once the save lock is held and the document is up to date
  // with the disk, when the file may be replaced; otherwise answers why not.
  ProfileFailure UnderSaveLock(
      File& file, const std::function<ProfileFailure(const std::filesystem::path&)>& save);
  // Why a save of the file would not be let through, without saving it; nothing when it would.
  ProfileFailure CanSave(File& file);
  // Merges the gathered writes into the file as it is on disk and puts the result there.
  ProfileFailure Save(File& file);
  // Keeps why a save of the file failed, sets the runtime's error state to it when `setsError`,
  // and says so on standard error unless this run of failures was said already.
  void Failed(File& file, const std::string& why, bool setsError);
  // Flush, setting the runtime's error state for a failure when `setsError`.
  bool SaveGathered(bool setsError);
  // Put's checks of the file before a write: that no write has failed since the last flush and
  // that the file can be saved (at the first write after a flush), or that it is up to date with
  // the disk; answers whether the write may go on.
  bool ReadyToWrite(File& file);

  std::mutex mutex_;
  std::unordered_map<std::filesystem::path::string_type, File> files_;  // by full path
  // Where each name given to a call led, so that a call need not work out the path again.
  struct Placement {
    std::string configFolder;  // for a name without a folder: the folder it was placed in
    File* file = nullptr;
  };
  struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_map<std::string, Placement, TextHash, std::equal_to<>> placements_;
  std::string configFolder_;            // the configuration folder, as the last call found it
  std::string lastName_;                // the name given to the last call
  Placement* lastPlacement_ = nullptr;  // where it led
};

// A run of calls on one section of one file, as a list makes them (see rt::ProfileSection): the
// store's lock is held, and the file found and brought up to date with the disk, once for the
// run. The section is found at the first call that needs it. Writes check the file as Put does at
// the first one and after any that failed; the file is not compared with the disk again during
// the run.
class ProfileSectionRun {
 public:
  ProfileSectionRun(ProfileStore& store, std::string_view section, std::string_view file);

  void Get(std::string_view entry, std::string_view fallback, std::string& value);
  // `distinct`: the name differs from that of every other distinct write of the run (see
  // ProfileDocument::PutDistinctIn).
  bool Put(std::string_view entry, std::string_view value, bool distinct = false);
  // Room for `entries` entries about to be written, of `bytes` bytes in all.
  void Reserve(std::size_t entries, std::size_t bytes);

 private:
  // The section's number in the document, found or added by the first call that needs it.
  std::optional<std::uint32_t> Section();

  std::unique_lock<std::mutex> lock_;
  ProfileStore& store_;
  std::string section_;
  bool sectionAllowed_ = false;  // the section's part of ProfileWriteAllowed
  bool beforeHeaders_ = false;   // the section is the one before the first header
  ProfileStore::File* file_ = nullptr;
  std::optional<std::uint32_t> number_;  // the section's in file_->document, once found
  bool writing_ = false;                 // a write of the run has passed ReadyToWrite
  bool distinctBegun_ = false;           // BeginDistinctNames was called on the section
};

}  // namespace rt
