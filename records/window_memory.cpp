#include "records/window_memory.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "records/records_profile.h"
#include "runtime/gui/window_place.h"
#include "settings/settings_file.h"

namespace {

constexpr std::string_view kPlaceEntry = "Place";
constexpr std::string_view kBookSection = "List";
constexpr std::string_view kBookEntry = "Book";
constexpr std::string_view kFilesSection = "Files";
constexpr std::string_view kFolderEntry = "Folder";
constexpr std::string_view kUnknown = "---Unknown---";  // what the settings file reads for none
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The settings file over the program's profile.
struct Profile : SettingsFile {
  Profile() { FILENAME = kRecordsProfile; }
};

std::optional<std::int32_t> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

void RestoreWindowPlace(std::string_view section) {
  const Profile profile;
  std::optional<std::int32_t> fields[4];
  for (std::uint8_t i = 0; i < 4; ++i)
    fields[i] = Number(profile.ReadField(section, kPlaceEntry, i + 1));
  for (const auto& field : fields) {
    if (!field) return;  // none kept, or not four numbers: the window stays where it opened
  }
  rt::SetWindowPlace({*fields[0], *fields[1], *fields[2], *fields[3]});
}

void RememberWindowPlace(std::string_view section) {
  const rt::ScreenPlace place = rt::GetWindowPlace();
  if (place.width <= 0 || place.height <= 0) return;
  Profile().WriteEntry(section, kPlaceEntry,
                       std::to_string(place.x) + "," + std::to_string(place.y) + "," +
                           std::to_string(place.width) + "," + std::to_string(place.height));
}

std::string RememberedBook() {
  const std::string digits = Profile().ReadEntry(kBookSection, kBookEntry);
  std::string position;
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
  return folder == kUnknown ? std::string{} : folder;
}

void RememberFolder(const std::string& folder) {
  Profile().WriteEntry(kFilesSection, kFolderEntry, folder);
}

void RememberBook(const std::string& position) {
  std::string digits;
  for (unsigned char c : position) {
    digits += kHexDigits[c >> 4];
    digits += kHexDigits[c & 0xF];
  }
  Profile().WriteEntry(kBookSection, kBookEntry, digits);
}
