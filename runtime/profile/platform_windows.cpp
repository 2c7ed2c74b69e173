// Profile files on Windows: %APPDATA%\kavrin, CRLF line endings, the system's file stamps,
// LockFileEx save locks and a commit to disk.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/profile/profile_platform.h"

namespace rt {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The system's own file information: its write time counts in 100 ns, where the standard
// library's may count in whole seconds, and the volume and file index tell a replaced file.
// The reasons of failed calls, in the system's words: the C library's and the system's own.
std::string LastLibraryFailure() {
  return std::generic_category().message(errno);
}

std::string SystemFailure(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

ProfileFileStamp StampOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info) == 0) return {};
  ProfileFileStamp stamp{
      .exists = true,
      .regular = (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0};
  if (!stamp.regular) return stamp;
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  stamp.modified =
      static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                info.ftLastWriteTime.dwLowDateTime);
  return stamp;
}

HANDLE OpenToRead(const std::filesystem::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<std::string> ReadAll(HANDLE file, std::uint64_t size) {
  // One byte more than the file holds, so that the end shows without growing the text: growing
  // it would double its size for a moment.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + (1 << 16));
    const DWORD room =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, std::size_t{1} << 30));
    DWORD got = 0;
    if (ReadFile(file, bytes.data() + filled, room, &got, nullptr) == 0) return std::nullopt;
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

// Whether the lock file that `locked` has open still has its name: the holder before may have let
// go of it, and then it is removed as soon as the last handle closes.
bool StillNamed(HANDLE locked, const std::filesystem::path& lockFile) {
  const HANDLE named = OpenToRead(lockFile);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION mine{};
  BY_HANDLE_FILE_INFORMATION theirs{};
  const bool same = GetFileInformationByHandle(locked, &mine) != 0 &&
                    GetFileInformationByHandle(named, &theirs) != 0 &&
                    mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                    mine.nFileIndexHigh == theirs.nFileIndexHigh &&
                    mine.nFileIndexLow == theirs.nFileIndexLow;
  CloseHandle(named);
  return same;
}

}  // namespace

ProfileFileStamp ProfileStampOf(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const ProfileFileStamp stamp = StampOf(file);
  CloseHandle(file);
  return stamp;
}

// NTFS file indexes carry a sequence number, so a newer file never takes an older one's: nothing
// is held, and the profile file stays free to be replaced by other processes.
ProfileFileHold& ProfileFileHold::operator=(ProfileFileHold&&) noexcept {
  return *this;
}

ProfileFileHold::~ProfileFileHold() = default;

ProfileFileSnapshot ProfileReadFile(const std::filesystem::path& path, bool withBytes) {
  const HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE) return {.stamp = ProfileStampOf(path)};
  ProfileFileSnapshot snapshot{.stamp = StampOf(file)};
  if (withBytes && snapshot.stamp.regular) snapshot.bytes = ReadAll(file, snapshot.stamp.size);
  CloseHandle(file);
  return snapshot;
}

ProfileSaveLock::ProfileSaveLock(const std::filesystem::path& lockFile,
                                 std::chrono::milliseconds wait)
    : lockFile_(lockFile) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const auto waited = [&] {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  };
  for (;;) {
    // Removed when its last handle closes, so that no lock file outlives its holders.
    const HANDLE file =
        CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // Access is denied to a name whose removal is pending; anything else will not pass.
      const DWORD error = GetLastError();
      if (error != ERROR_ACCESS_DENIED || !waited()) {
        failure_ = SystemFailure(error);
        return;
      }
      continue;
    }
    OVERLAPPED whole{};
    bool locked = false;
    while (!(locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                                 &whole) != 0) &&
           waited()) {
    }
    if (locked && StillNamed(file, lockFile)) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      return;
    }
    CloseHandle(file);
    if (!locked || !waited()) {
      failure_ = "another process kept its save lock too long";
      return;
    }
  }
}

ProfileSaveLock::~ProfileSaveLock() {
  if (handle_ == -1) return;
  const HANDLE file = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED whole{};
  UnlockFileEx(file, 0, 1, 0, &whole);
  CloseHandle(file);
}

void ProfileConfigFolderInto(std::string& folder) {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || appData[0] == L'\0') {
    folder.clear();
    return;
  }
  const std::u8string made = (std::filesystem::path(appData) / L"kavrin").u8string();
  folder.assign(made.begin(), made.end());
}

std::chrono::milliseconds ProfileCoarseTime() {
  return std::chrono::milliseconds(GetTickCount64());
}

std::string_view ProfileNewFileLineEnding() {
  return "\r\n";
}

ProfileNewFile::ProfileNewFile(const std::filesystem::path& path)
    : fd_(_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE)) {
  if (fd_ < 0) failure_ = LastLibraryFailure();
}

ProfileNewFile::~ProfileNewFile() {
  if (fd_ >= 0) _close(fd_);
}

void ProfileNewFile::Write(std::string_view bytes) {
  while (!failure_ && !bytes.empty()) {
    const unsigned chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<unsigned>(bytes.size());
    const int written = _write(fd_, bytes.data(), chunk);
    if (written <= 0) failure_ = written < 0 ? LastLibraryFailure() : "nothing could be written";
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

ProfileFailure ProfileNewFile::Finish() {
  if (fd_ < 0) return failure_;
  if (!failure_ && _commit(fd_) != 0) failure_ = LastLibraryFailure();
  if (_close(std::exchange(fd_, -1)) != 0 && !failure_) failure_ = LastLibraryFailure();
  return failure_;
}

ProfileFailure ProfileWriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  ProfileNewFile file(path);
  file.Write(bytes);
  return file.Finish();
}

ProfileFailure ProfileReplaceFile(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
  // A file that another process has open, even only to read it, cannot be replaced until it is
  // closed; the profile calls of other processes hold it only while they read it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return std::nullopt;
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
        std::chrono::steady_clock::now() >= deadline) {
      return SystemFailure(error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ProfileSyncFolder(const std::filesystem::path&) {}

}  // namespace rt
