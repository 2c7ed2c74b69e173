// Profile files on Windows: %APPDATA%\kavrin, CRLF line endings, the system's file stamps and a
// commit to disk.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdlib>

#include "runtime/profile/profile_platform.h"

namespace rt {

ProfileFileStamp ProfileStampOf(const std::filesystem::path& path) {
  // The system's own file information: its write time counts in 100 ns, where the standard
  // library's may count in whole seconds, and the volume and file index tell a replaced file.
  const HANDLE file =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return {};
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
