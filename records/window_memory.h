#pragma once
// How the records program's windows were left, kept in its profile (records_profile.h) through
// the framework's settings file: each window's place and size in a section of its own, and the
// book the list had selected. What another tool wrote there is only a wish: a place that would
// leave a window out of reach is fitted to the screen (rt::SetWindowPlace), and a book that is no
// longer there selects the first one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Of the current window: puts it where it was left, or keeps its place when none is known, and
// maximises it again when it was left maximised (its normal place is the one kept).
void RestoreWindowPlace(std::string_view section);
void RememberWindowPlace(std::string_view section);

// How the list was left: the widths of its columns but the last (in the display's pixels), and
// the column it was sorted by (from 1) and which way. What another tool wrote there reads as
// nothing known (no widths, no order), never as a list the user cannot use: widths are kept
// within the display's bounds and a wrong count of them is ignored (rt::SetColumnWidths).
struct ListOrder {
  std::int32_t column = 1;
  bool backwards = false;
};
std::vector<std::int32_t> RememberedColumns();
void RememberColumns(const std::vector<std::int32_t>& widths);
std::optional<ListOrder> RememberedOrder();
void RememberOrder(const ListOrder& order);

// The list's selected book as a position in its file (file_operations.h), kept as hexadecimal
// digits, since a position may hold any byte; empty when none is known.
std::string RememberedBook();
void RememberBook(const std::string& position);

// The folder the last file exported or imported was in (UTF-8), where the next file dialog
// opens; empty when none is known.
std::string RememberedFolder();
void RememberFolder(const std::string& folder);
