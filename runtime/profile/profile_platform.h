#pragma once
// What profile files need from the operating system. One of platform_posix.cpp and
// platform_windows.cpp is built.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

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

// The folder that holds profile files named without a folder, in UTF-8; empty when the
// environment names none. Asked at every such call, so it is cheap: no file-system access.
std::string ProfileConfigFolder();

// The line ending of a new profile file.
std::string_view ProfileNewFileLineEnding();

// Creates `path`, which must not exist yet, with these bytes and puts them on disk before
// answering. Answers false on any failure (the caller removes what may be left).
bool ProfileWriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Puts a rename done in `folder` on disk.
void ProfileSyncFolder(const std::filesystem::path& folder);

}  // namespace rt
