#include "settings/settings_file.h"

#include "runtime/core/byte_search.h"
#include "runtime/core/text_cut.h"
#include "runtime/core/typed_ref.h"
#include "runtime/profile/profile.h"

namespace {

constexpr std::string_view kSectorsSection = "__Dont_Touch_Me__";
constexpr std::string_view kSectorsList = "Sectors";
constexpr std::string_view kUnknown = "---Unknown---";
constexpr std::size_t kFileNameLength = 259;
constexpr std::size_t kEntryLength = 999;       // what a read keeps of a value
constexpr std::size_t kListValueLength = 4999;  // what a list entry keeps when written

void Assign(TextField field, std::string_view text) {
  if (field.text != nullptr) *field.text = rt::CutText(text, field.capacity);
}

// A field's text as the field holds it.
std::string_view Held(TextField field) {
  return rt::CutText(*field.text, field.capacity);
}

}  // namespace

void SettingsFile::OnStart() {}

void SettingsFile::OnShutdown() {}

void SettingsFile::Start(std::string_view file) {
  FILENAME = rt::CutText(file, kFileNameLength);
  SECTORS = rt::QueueNew<SectorRecord>();
  OnStart();
  SectorRecord& buffer = SECTORS->buffer;
  ReadList(kSectorsSection, kSectorsList, *SECTORS, {&buffer.FAMILY, SectorRecord::kTextLength},
           {&buffer.ITEM, SectorRecord::kTextLength}, {&buffer.TYPE, SectorRecord::kTextLength});
}

void SettingsFile::Stop() {
  SectorRecord& buffer = SECTORS->buffer;
  WriteList(kSectorsSection, kSectorsList, *SECTORS, {&buffer.FAMILY, SectorRecord::kTextLength},
            {&buffer.ITEM, SectorRecord::kTextLength}, {&buffer.TYPE, SectorRecord::kTextLength});
  rt::QueueDispose(SECTORS);
}

std::string SettingsFile::ReadEntry(std::string_view section, std::string_view entry) const {
  std::string value;
  ReadEntryInto(value, section, entry);
  return value;
}

void SettingsFile::ReadEntryInto(std::string& value, std::string_view section,
                                 std::string_view entry) const {
  rt::ProfileGetInto(value, section, entry, kUnknown, FILENAME);
  value.resize(rt::CutText(value, kEntryLength).size());
}

void SettingsFile::ReadEntryInto(std::string& value, rt::ProfileSection& list,
                                 std::string_view entry) {
  list.GetInto(value, entry, kUnknown);
  value.resize(rt::CutText(value, kEntryLength).size());
}

std::string SettingsFile::ReadField(std::string_view section, std::string_view entry,
                                    std::uint8_t n) const {
  return std::string(Field(ReadEntry(section, entry), n));
}

std::string_view SettingsFile::Field(std::string_view value, std::uint8_t n) {
  for (; n > 1; --n) {
    const auto comma = value.find(',');
    if (comma == std::string_view::npos) return {};
    value.remove_prefix(comma + 1);
  }
  return value.substr(0, value.find(','));
}

void SettingsFile::WriteEntry(std::string_view section, std::string_view entry,
                              std::string_view value) const {
  rt::ProfilePut(section, entry, value, FILENAME);
}

SettingsFile::ListEntryNames::ListEntryNames(std::string_view name)
    : text_(std::string(name).append("_0")), prefix_(name.size() + 1) {}

std::string_view SettingsFile::ListEntryNames::Next() {
  std::size_t digit = text_.size();
  while (digit > prefix_ && text_[digit - 1] == '9') text_[--digit] = '0';
  if (digit == prefix_) {
    text_.insert(prefix_, 1, '1');  // 9...9 becomes 10...0
  } else {
    ++text_[digit - 1];
  }
  return text_;
}

std::string_view SettingsFile::ListValue(std::string& buffer, TextField first, TextField second,
                                         TextField third) {
  buffer.assign(Held(first));
  for (TextField field : {second, third}) {
    if (field.text != nullptr) buffer.append(1, ',').append(Held(field));
  }
  return rt::CutText(buffer, kListValueLength);
}

// A count is its text converted to a whole number as the runtime converts texts into whole-number
// variables: the number the text begins with, its fraction cut off ("2.5" gives 2); text that does
// not begin with a number, or a number outside 0 to 65,535, reads as no records.
std::int32_t SettingsFile::ReadCount(rt::ProfileSection& list, std::string_view name) {
  std::string value;
  ReadEntryInto(value, list, name);
  std::int32_t count = 0;
  rt::Assign(rt::RefOf(count),
             rt::CStringRef(value.data(), static_cast<std::int32_t>(value.size() + 1)));
  return count < 0 || count > kMostListRecords ? 0 : count;
}

// One read of the entry serves all three fields, which are taken from it in one pass: each is
// what Field would pick for its number.
void SettingsFile::ReadListEntry(rt::ProfileSection& list, std::string_view entry,
                                 std::string& value, TextField first, TextField second,
                                 TextField third) {
  ReadEntryInto(value, list, entry);
  std::string_view rest = value;
  for (TextField field : {first, second, third}) {
    // Fields are a few characters long: found sooner so than by a library call.
    const std::size_t comma = rt::FindByte(rest, ',');
    Assign(field, rest.substr(0, comma));
    // Past the last comma every further field is empty.
    rest.remove_prefix(comma == rest.size() ? comma : comma + 1);
  }
}
