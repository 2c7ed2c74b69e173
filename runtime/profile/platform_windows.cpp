// Profile files on Windows: %APPDATA%\kavrin, CRLF line endings, file-system stamps and a commit
// to disk.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "runtime/profile/profile_platform.h"

namespace rt {

ProfileFileStamp ProfileStampOf(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return {};
  ProfileFileStamp stamp{.exists = true, .regular = std::filesystem::is_regular_file(status)};
  if (!stamp.regular) return stamp;
  stamp.size = std::filesystem::file_size(path, error);
  stamp.modified = std::filesystem::last_write_time(path, error).time_since_epoch().count();
  return stamp;
}

std::string ProfileConfigFolder() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || appData[0] == L'\0') return {};
  const std::u8string folder = (std::filesystem::path(appData) / L"kavrin").u8string();
  return std::string(folder.begin(), folder.end());
}

std::string_view ProfileNewFileLineEnding() {
  return "\r\n";
}

bool ProfileWriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const unsigned chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<unsigned>(bytes.size());
    const int written = _write(fd, bytes.data(), chunk);
    ok = written > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ok = ok && _commit(fd) == 0;
  return _close(fd) == 0 && ok;
}

// A rename on NTFS is made durable by the file system itself.
void ProfileSyncFolder(const std::filesystem::path&) {}

}  // namespace rt
