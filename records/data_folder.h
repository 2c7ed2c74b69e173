#pragma once
// The folder that holds the program's data files: $XDG_DATA_HOME/kavrin (by default
// ~/.local/share/kavrin) on Linux, %APPDATA%\kavrin on Windows. One of data_folder_posix.cpp and
// data_folder_windows.cpp is built.

#include <filesystem>

// Empty when the environment names no such folder.
std::filesystem::path RecordsDataFolder();
