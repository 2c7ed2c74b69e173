/*
 * Keeps the window place, column widths, sort order, a book position and a folder in the program's
 * profile from one run to the next. A Remember function stores each value as text and a
 * counterpart reads it back, so the two must agree on the format. Numbers, orders and book
 * positions that do not parse count as nothing remembered.
 */
#include "records/window_memory.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>

#include "records/records_profile.h"
#include "runtime/gui/window_place.h"
#include "settings/settings_file.h"

namespace {

constexpr std::string_view kPlaceEntry = "Place";
constexpr std::string_view kMaximisedEntry = "Maximised";
constexpr std::string_view kListSection = "List";
constexpr std::string_view kBookEntry = "Book";
constexpr std::string_view kColumnsEntry = "Columns";
constexpr std::string_view kSortEntry = "Sort";
constexpr std::string_view kUp = "up";
constexpr std::string_view kDown = "down";
constexpr std::string_view kFilesSection = "Files";
constexpr std::string_view kFolderEntry = "Folder";
constexpr std::string_view kUnknown = "---Unknown---";  // what the settings file reads for none
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The comma-separated fields of `text`, spaces around each kept.
std::vector<std::string_view> Fields(std::string_view text) {
  // There is always at least one field: empty text gives one empty field, and "2,down" gives "2"
  // and "down". The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The settings file over the program's profile.
struct Profile : SettingsFile {
  Profile() { FILENAME = kRecordsProfile; }
};

std::optional<std::int32_t> Number(std::string_view text) {
  text = Trimmed(text);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number that fits 32 bits: " 12 " gives 12, while "12x", an empty text
  // and an overflow give none.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

void RestoreWindowPlace(std::string_view section) {
  const Profile profile;
  std::optional<std::int32_t> fields[4];
  for (std::uint8_t i = 0; i < 4; ++i)
    fields[i] = Number(profile.ReadField(section, kPlaceEntry, i + 1));
  const bool placed = std::all_of(std::begin(fields), std::end(fields),
                                  [](const auto& field) { return field.has_value(); });
  // Not four numbers: the window stays where it opened.
  if (placed) rt::SetWindowPlace({*fields[0], *fields[1], *fields[2], *fields[3]});
  // Judged apart from the place, so a spoilt place does not keep the window from being maximised.
  if (Number(profile.ReadEntry(section, kMaximisedEntry)) == 1) rt::MaximiseWindow();
}

void RememberWindowPlace(std::string_view section) {
  const rt::ScreenPlace place = rt::GetWindowPlace();
  // A place without a size is not stored, and both entries keep what they held before.
  if (place.width <= 0 || place.height <= 0) return;
  const Profile profile;
  profile.WriteEntry(section, kPlaceEntry,
                     std::to_string(place.x) + "," + std::to_string(place.y) + "," +
                         std::to_string(place.width) + "," + std::to_string(place.height));
  profile.WriteEntry(section, kMaximisedEntry, rt::WindowMaximised() ? "1" : "0");
}

std::vector<std::int32_t> RememberedColumns() {
  const std::string text = Profile().ReadEntry(kListSection, kColumnsEntry);
  if (text == kUnknown) return {};
  std::vector<std::int32_t> widths;
  for (const std::string_view field : Fields(text)) {
    const std::optional<std::int32_t> width = Number(field);
    // Skipping just the bad one would move later widths to the wrong columns: from "120,x,80" the
    // 80 would become the second.
    if (!width) return {};  // one that is not a number: none known
    widths.push_back(*width);
  }
  return widths;
}

void RememberColumns(const std::vector<std::int32_t>& widths) {
  std::string text;
  for (const std::int32_t width : widths) {
    if (!text.empty()) text += ',';
    text += std::to_string(width);
  }
  Profile().WriteEntry(kListSection, kColumnsEntry, text);
}

std::optional<ListOrder> RememberedOrder() {
  const std::string text = Profile().ReadEntry(kListSection, kSortEntry);
  const std::vector<std::string_view> fields = Fields(text);
  if (fields.size() != 2) return std::nullopt;
  const std::optional<std::int32_t> column = Number(fields[0]);
  const std::string_view way = Trimmed(fields[1]);
  // Columns count from 1, so "2,down" gives column 2 backwards, while "0,up" gives no order.
  if (!column || *column < 1 || (way != kUp && way != kDown)) return std::nullopt;
  return ListOrder{*column, way == kDown};
}

void RememberOrder(const ListOrder& order) {
  Profile().WriteEntry(
      kListSection, kSortEntry,
      std::to_string(order.column) + "," + std::string(order.backwards ? kDown : kUp));
}

std::string RememberedBook() {
  const std::string digits = Profile().ReadEntry(kListSection, kBookEntry);
  std::string position;
  // Two lower-case digits make a byte: "4a" is 4 * 16 + 10 = 74. The bound leaves an odd last
  // digit unread, and the length test at the end then rejects the whole text.
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const auto high = kHexDigits.find(digits[i]);
    const auto low = kHexDigits.find(digits[i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) return {};
    position += static_cast<char>(high * 16 + low);
  }
  return digits.size() % 2 == 0 ? position : std::string{};
}

std::string RememberedFolder() {
  const std::string folder = Profile().ReadEntry(kFilesSection, kFolderEntry);
  // A folder is free text that no parse can refuse, so the marker for a missing entry has to be
  // told apart here.
  return folder == kUnknown ? std::string{} : folder;
}

void RememberFolder(const std::string& folder) {
  Profile().WriteEntry(kFilesSection, kFolderEntry, folder);
}

void RememberBook(const std::string& position) {
  std::string digits;
  // Unsigned, as a byte from 0x80 up in a signed char would be negative and index outside the
  // digits; 0xE9 is written as "e9".
  for (unsigned char c : position) {
    digits += kHexDigits[c >> 4];
    digits += kHexDigits[c & 0xF];
  }
  Profile().WriteEntry(kListSection, kBookEntry, digits);
}
