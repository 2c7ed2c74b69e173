#include "runtime/display/win32/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "runtime/display/win32/wide_text.h"

namespace rt::display {

std::string RunSystemFileDialog(const FileChoiceRequest& request, HWND owner) {
  // "CSV files\0*.csv\0\0": pairs of a name and its patterns, the list ended by an empty name.
  std::wstring filter;
  if (!request.pattern.empty()) {
    filter = Widen(request.kind) + L'\0' + Widen(request.pattern) + L'\0';
  }
  filter += L'\0';
  // The extension a name typed without one gets: the pattern's ("*.csv" gives "csv").
  const std::size_t dot = request.pattern.rfind('.');
  const std::wstring extension =
      dot == std::string::npos ? std::wstring() : Widen(request.pattern.substr(dot + 1));
  const std::wstring caption = Widen(request.caption);
  const std::wstring folder = Widen(request.folder);
  // Room for the longest path the system's long-path form allows.
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring suggested = Widen(request.suggested);
  suggested.copy(path.data(), std::min(suggested.size(), path.size() - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = caption.c_str();
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  const bool save = request.purpose == FileChoiceRequest::Purpose::Save;
  dialog.Flags |= save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return {};
  return Narrow(path.data());
}

}  // namespace rt::display
