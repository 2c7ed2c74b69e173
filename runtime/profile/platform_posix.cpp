// Profile files on POSIX systems: the XDG configuration folder, LF line endings, stat stamps kept
// true by an open descriptor, flock save locks and fsync.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/profile/profile_platform.h"

namespace rt {

namespace {

// The variable's value when it names an absolute folder; relative ones are to be ignored.
const char* AbsoluteFolderFrom(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

ProfileFileStamp StampFrom(const struct stat& info) {
  return {.exists = true,
          .regular = S_ISREG(info.st_mode),
          .device = static_cast<std::uint64_t>(info.st_dev),
          .inode = static_cast<std::uint64_t>(info.st_ino),
          .size = static_cast<std::uint64_t>(info.st_size),
          .modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                      info.st_mtim.tv_nsec};
}

// Everything from the descriptor's position to the end; the size is only a first guess, as the
// file may be growing.
std::optional<std::string> ReadAll(int fd, std::uint64_t size) {
  // One byte more than the file holds, so that the end shows without growing the text: growing
  // it would double its size for a moment.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + (1 << 16));
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

// The last failed call's reason, in the system's words.
std::string LastFailure() {
  return std::generic_category().message(errno);
}

}  // namespace

ProfileFileStamp ProfileStampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return StampFrom(info);
}

ProfileFileHold& ProfileFileHold::operator=(ProfileFileHold&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

ProfileFileHold::~ProfileFileHold() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
}

ProfileFileSnapshot ProfileReadFile(const std::filesystem::path& path, bool withBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {.stamp = ProfileStampOf(path)};  // missing, or there but not to be read
  ProfileFileSnapshot snapshot{.hold = ProfileFileHold(fd)};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return snapshot;
  snapshot.stamp = StampFrom(info);
  if (withBytes && snapshot.stamp.regular) snapshot.bytes = ReadAll(fd, snapshot.stamp.size);
  return snapshot;
}

ProfileSaveLock::ProfileSaveLock(const std::filesystem::path& lockFile,
                                 std::chrono::milliseconds wait)
    : lockFile_(lockFile) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      failure_ = LastFailure();
      return;
    }
    bool locked = false;
    for (;;) {
      locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (locked || (errno != EWOULDBLOCK && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!locked) {
      failure_ = errno == EWOULDBLOCK ? "another process kept its save lock too long"
                                      : "its save lock cannot be taken: " + LastFailure();
      ::close(fd);
      return;
    }
    // The holder before us removes the file as it lets go: a lock on a file that no longer has
    // the name orders nothing, so open the name again.
    struct stat mine {};
    struct stat named {};
    if (::fstat(fd, &mine) == 0 && ::stat(lockFile.c_str(), &named) == 0 &&
        mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
      handle_ = fd;
      return;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= deadline) {
      failure_ = "another process kept its save lock too long";
      return;
    }
  }
}

ProfileSaveLock::~ProfileSaveLock() {
  if (handle_ == -1) return;
  // Removed while still locked, so that nobody can lock the name we leave.
  ::unlink(lockFile_.c_str());
  ::close(static_cast<int>(handle_));
}

void ProfileConfigFolderInto(std::string& folder) {
  if (const char* config = AbsoluteFolderFrom("XDG_CONFIG_HOME")) {
    folder.assign(config).append("/kavrin");
  } else if (const char* home = AbsoluteFolderFrom("HOME")) {
    folder.assign(home).append("/.config/kavrin");
  } else {
    folder.clear();
  }
}

std::chrono::milliseconds ProfileCoarseTime() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::milliseconds(std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000);
}

std::string_view ProfileNewFileLineEnding() {
  return "\n";
}

ProfileNewFile::ProfileNewFile(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) {
  if (fd_ < 0) failure_ = LastFailure();
}

ProfileNewFile::~ProfileNewFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ProfileNewFile::Write(std::string_view bytes) {
  while (!failure_ && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) failure_ = written < 0 ? LastFailure() : "nothing could be written";
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

ProfileFailure ProfileNewFile::Finish() {
  if (fd_ < 0) return failure_;
  if (!failure_ && ::fsync(fd_) != 0) failure_ = LastFailure();
  if (::close(std::exchange(fd_, -1)) != 0 && !failure_) failure_ = LastFailure();
  return failure_;
}

ProfileFailure ProfileWriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  ProfileNewFile file(path);
  file.Write(bytes);
  return file.Finish();
}

ProfileFailure ProfileReplaceFile(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return LastFailure();
  return std::nullopt;
}

void ProfileSyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace rt
