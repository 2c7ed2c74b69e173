// Black-box probe of the system's profile calls: a 32-bit Windows console program that answers the
// cases of probe_loop.h with what GetPrivateProfileString and WritePrivateProfileString do. A file
// that starts with a UTF-16LE byte-order mark goes through the wide calls, any other through the
// byte calls, so that every text stays the characters it is.

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// After the profile calls, which it uses.
#include "probe_loop.h"

namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  std::wstring wide(text.size(), L'\0');
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       wide.data(), static_cast<int>(wide.size()));
  wide.resize(size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  std::string text(wide.size() * 3, '\0');
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(size);
  return text;
}

class SystemCalls {
 public:
  std::string Fresh(const std::string& bytes) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "kavrin-profile-probe-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++count_) + ".ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    wide_ = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    return file;
  }

  std::string Get(const std::string& section, const std::string& entry, const std::string& fallback,
                  const std::string& file) {
    constexpr DWORD kSize = 1 << 16;
    if (wide_) {
      std::vector<wchar_t> buffer(kSize);
      const DWORD size = GetPrivateProfileStringW(Wide(section).c_str(), Wide(entry).c_str(),
                                                  Wide(fallback).c_str(), buffer.data(), kSize,
                                                  Wide(file).c_str());
      return Utf8(std::wstring(buffer.data(), size));
    }
    std::vector<char> buffer(kSize);
    const DWORD size = GetPrivateProfileStringA(section.c_str(), entry.c_str(), fallback.c_str(),
                                                buffer.data(), kSize, file.c_str());
    return std::string(buffer.data(), size);
  }

  bool Put(const std::string& section, const std::string& entry, const std::string& value,
           const std::string& file) {
    if (wide_) {
      return WritePrivateProfileStringW(Wide(section).c_str(), Wide(entry).c_str(),
                                        Wide(value).c_str(), Wide(file).c_str()) != 0;
    }
    return WritePrivateProfileStringA(section.c_str(), entry.c_str(), value.c_str(),
                                      file.c_str()) != 0;
  }

  std::string Bytes(const std::string& file) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());  // flushes the cache
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    DeleteFileA(file.c_str());
    return bytes;
  }

 private:
  unsigned count_ = 0;
  bool wide_ = false;
};

}  // namespace

int main() {
  SystemCalls calls;
  return probe::RunProbe(calls);
}
