#pragma once
// Profile (INI) files.
//
// A file name without a folder lives in the user's configuration folder ($XDG_CONFIG_HOME/kavrin/,
// default ~/.config/kavrin/, on Linux; %APPDATA%\kavrin\ on Windows); a name with a folder is
// used as given. Reading never creates anything.

#include <string>
#include <string_view>

namespace rt {

// The entry's value, or `fallback` when the file, the section or the entry is missing.
std::string ProfileGet(std::string_view section, std::string_view entry, std::string_view fallback,
                       std::string_view file);
// Writes one entry; answers false when the write was refused or failed.
bool ProfilePut(std::string_view section, std::string_view entry, std::string_view value,
                std::string_view file);
// Puts every gathered write on disk. The runtime calls it before it waits for the user, shows a
// message box or ends the program.
void ProfileFlush();

}  // namespace rt
