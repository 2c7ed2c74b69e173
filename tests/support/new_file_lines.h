#pragma once
// The bytes of a file that the profile calls made from nothing: every line ended as this system
// ends the lines of a new file.

#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/profile/profile_platform.h"

inline std::string NewFileLines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes.append(line).append(rt::ProfileNewFileLineEnding());
  return bytes;
}
