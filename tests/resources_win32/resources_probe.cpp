// resources_probe PROGRAM.exe VERSION: reads a built program's resources through the system's
// own calls, as Explorer and the loader do, and fails unless it carries its icon (icon group 1,
// which its window class shows), version information of VERSION ("0.1.0": FileVersion and
// ProductVersion strings, and the fixed numbers 0,1,0,0) and a manifest asking for version 6 of
// the common controls and for the system's DPI.

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

int failures = 0;

// A failed check is printed and counted but does not stop the probe, so one run lists all the
// failed checks. `what` words the failure, not the expectation.
void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
  }
}

// Widens byte by byte, which gives the right characters for ASCII text such as "0.1.0".
std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// A missing resource gives an empty string, so a search in it fails and is reported by the caller.
// The length comes from `SizeofResource` because resource bytes carry no terminating zero, and the
// copy stays valid after the module is freed.
std::string ResourceText(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

std::wstring VersionString(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  // Version strings are filed under a language and code page; only this block is searched, and
  // strings under another count as absent.
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: resources_probe PROGRAM.exe VERSION\n");
    return 2;
  }
  const std::wstring program = Wide(argv[1]);
  const std::string version = argv[2];

  // Opened as data, the program is mapped without running its code.
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    std::printf("FAIL cannot open %s\n", argv[1]);
    return 1;
  }
  Check(FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON) != nullptr, "no icon group 1");
  for (const int size : {16, 32, 48}) {
    HANDLE icon = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
    Check(icon != nullptr, "icon 1 has no " + std::to_string(size) + " pixel image");
    // The icon was loaded without the shared flag, so the probe owns it and must destroy it.
    if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
  }
  const std::string manifest = ResourceText(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
  // The match is on plain text, so the order of the attributes and the spacing between them count.
  Check(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") !=
            std::string::npos,
        "the manifest asks for no version 6 of the common controls");
  Check(manifest.find(">true</dpiAware>") != std::string::npos,
        "the manifest does not declare the program DPI-aware");
  FreeLibrary(module);

  DWORD ignored = 0;
  // The size is 0 when the file has no version information, which leaves the buffer empty and the
  // checks below skipped. This reads by path, so the module can already be freed.
  std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), &ignored));
  Check(!info.empty() && GetFileVersionInfoW(program.c_str(), 0, info.size(), info.data()),
        "no version information");
  if (!info.empty()) {
    Check(VersionString(info, L"FileVersion") == Wide(version), "FileVersion is not " + version);
    Check(VersionString(info, L"ProductVersion") == Wide(version),
          "ProductVersion is not " + version);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    unsigned major = 0, minor = 0, patch = 0;
    std::istringstream numbers(version);
    char dot = 0;
    // Reading into `dot` steps over the separators: "0.1.0" gives 0, 1 and 0.
    numbers >> major >> dot >> minor >> dot >> patch;
    // The root block holds the fixed numbers, and `fixed` is read only once the query has
    // succeeded. `MAKELONG` takes the low word first, so 0.1.0 must give 1 in the upper field
    // (major 0 high, minor 1 low) and 0 in the lower one.
    Check(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
              fixed != nullptr &&
              fixed->dwFileVersionMS == static_cast<DWORD>(MAKELONG(minor, major)) &&
              fixed->dwFileVersionLS == static_cast<DWORD>(MAKELONG(0, patch)),
          "the fixed file version is not " + version + ".0");
  }
  if (failures == 0) std::printf("%s: icon, version %s and manifest\n", argv[1], version.c_str());
  return failures == 0 ? 0 : 1;
}
