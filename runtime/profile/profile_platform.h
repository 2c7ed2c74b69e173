#pragma once
// What profile files need from the operating system. One of platform_posix.cpp and
// platform_windows.cpp is built.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// What an operation on a file answers: nothing when it was done, otherwise why not, in the
// system's words ("No space left on device").
using ProfileFailure = std::optional<std::string>;

// What a file on disk looked like when it was last seen. Any difference means that someone
// changed, replaced or removed it.
struct ProfileFileStamp {
  bool exists = false;
  bool regular = false;  // a plain file, not a folder or a device
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // 0 where the system has no such number
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // in the finest unit the system keeps

  bool operator==(const ProfileFileStamp&) const = default;
};

ProfileFileStamp ProfileStampOf(const std::filesystem::path& path);

// Keeps a file that was read or written open where the system would otherwise give its number to
// the next new file as soon as this one is replaced (POSIX file systems do), so that a stamp kept
// beside its hold tells the file apart from any that takes its place. Empty where numbers are never
// reused that way.
class ProfileFileHold {
 public:
  ProfileFileHold() = default;
  explicit ProfileFileHold(std::intptr_t handle) : handle_(handle) {}
  ProfileFileHold(ProfileFileHold&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  ProfileFileHold& operator=(ProfileFileHold&& other) noexcept;
  ~ProfileFileHold();

 private:
  std::intptr_t handle_ = -1;
};

// The file at a path as one opening of it saw it, so that the stamp and the bytes agree.
struct ProfileFileSnapshot {
  ProfileFileStamp stamp;
  std::optional<std::string> bytes;  // nothing when unread: not asked for, no plain file, an error
  ProfileFileHold hold;
};

// The file's stamp and, when `withBytes`, all its bytes. A missing file has no stamp and no bytes.
ProfileFileSnapshot ProfileReadFile(const std::filesystem::path& path, bool withBytes);

// The lock that orders the saves of one profile file among processes, held from reading the disk
// to renaming the new file into place. It is a lock on a file of its own (the profile itself is
// replaced by every save), which the holder removes as it lets go: a lock file outlives only a
// holder that was killed, and the next holder removes that one. Waits at most `wait` for a holder
// that does not let go; Held() answers false then, and also when the lock file cannot be made, and
// Failure() says why.
class ProfileSaveLock {
 public:
  ProfileSaveLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);
  ProfileSaveLock(const ProfileSaveLock&) = delete;
  ProfileSaveLock& operator=(const ProfileSaveLock&) = delete;
  ~ProfileSaveLock();

  bool Held() const { return handle_ != -1; }
  const std::string& Failure() const { return failure_; }

 private:
  std::filesystem::path lockFile_;
  std::intptr_t handle_ = -1;
  std::string failure_;
};

// Sets `folder` to the folder that holds profile files named without a folder, in UTF-8; empty
// when the environment names none. Asked at every such call, so it is cheap: no file-system access,
// and no allocation once `folder` has the room.
void ProfileConfigFolderInto(std::string& folder);

// A clock for deciding when to compare a file with the disk again: cheaper to ask than the standard
// one's, and it may lag by a few milliseconds.
std::chrono::milliseconds ProfileCoarseTime();

// The line ending of a new profile file.
std::string_view ProfileNewFileLineEnding();

// A file being made: created where no file stood, written piece by piece, then put on disk. A
// save writes its bytes in pieces, so that a large file is never held whole in memory. On any
// failure the caller removes what may be left.
class ProfileNewFile {
 public:
  explicit ProfileNewFile(const std::filesystem::path& path);  // see Failure
  ~ProfileNewFile();
  ProfileNewFile(const ProfileNewFile&) = delete;
  ProfileNewFile& operator=(const ProfileNewFile&) = delete;

  // Appends the bytes unless an earlier step failed.
  void Write(std::string_view bytes);
  // Puts what was written on disk and closes the file; answers the first failure of any step.
  ProfileFailure Finish();

 private:
  int fd_ = -1;
  ProfileFailure failure_;
};

// Creates `path`, which must not exist yet, with these bytes and puts them on disk before
// answering.
ProfileFailure ProfileWriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Renames `from` over `to` in one step. Where a file that another process has open for a moment
// (reading it) cannot be replaced, tries again for a little while.
ProfileFailure ProfileReplaceFile(const std::filesystem::path& from,
                                  const std::filesystem::path& to);

// Puts a rename done in `folder` on disk.
void ProfileSyncFolder(const std::filesystem::path& folder);

}  // namespace rt
