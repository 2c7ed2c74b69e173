// Profile files on POSIX systems: the XDG configuration folder, LF line endings, stat stamps and
// fsync.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/profile/profile_platform.h"

namespace rt {

namespace {

// The variable's value when it names an absolute folder; relative ones are to be ignored.
const char* AbsoluteFolderFrom(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

}  // namespace

ProfileFileStamp ProfileStampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {.exists = true,
          .regular = S_ISREG(info.st_mode),
          .device = static_cast<std::uint64_t>(info.st_dev),
          .inode = static_cast<std::uint64_t>(info.st_ino),
          .size = static_cast<std::uint64_t>(info.st_size),
          .modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                      info.st_mtim.tv_nsec};
}

std::string ProfileConfigFolder() {
  if (const char* config = AbsoluteFolderFrom("XDG_CONFIG_HOME")) {
    return std::string(config) + "/kavrin";
  }
  if (const char* home = AbsoluteFolderFrom("HOME")) return std::string(home) + "/.config/kavrin";
  return {};
}

std::string_view ProfileNewFileLineEnding() {
  return "\n";
}

bool ProfileWriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void ProfileSyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace rt
