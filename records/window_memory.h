#pragma once
// How the records program's windows were left, kept in its profile (records_profile.h) through
// the framework's settings file: each window's place and size in a section of its own, and the
// book the list had selected. What another tool wrote there is only a wish: a place that would
// leave a window out of reach is fitted to the screen (rt::SetWindowPlace), and a book that is no
// longer there selects the first one.

#include <string>
#include <string_view>

// Of the current window: puts it where it was left, or keeps its place when none is known.
void RestoreWindowPlace(std::string_view section);
void RememberWindowPlace(std::string_view section);

// The list's selected book as a position in its file (file_operations.h), kept as hexadecimal
// digits, since a position may hold any byte; empty when none is known.
std::string RememberedBook();
void RememberBook(const std::string& position);

// The folder the last file exported or imported was in (UTF-8), where the next file dialog
// opens; empty when none is known.
std::string RememberedFolder();
void RememberFolder(const std::string& folder);
