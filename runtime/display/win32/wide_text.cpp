/*
 * Converts text between UTF-8 and UTF-16 by calling the system twice, first without a buffer to
 * learn the length, then to fill a string of that size.
 */
#include "runtime/display/win32/wide_text.h"

#include "runtime/display/win32/win32_system.h"

namespace rt::display {

std::wstring Widen(const std::string& text) {
  // The system call fails on a length of 0.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // Passing the length instead of -1 keeps embedded zeros and counts no terminator.
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), wide);
  return result;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string result(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
  return result;
}

}  // namespace rt::display
