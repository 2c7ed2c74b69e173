#include "runtime/profile/profile_document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/core/byte_search.h"

namespace rt {

namespace {

// The line endings a line may have, by the number it keeps: none (a last line), LF, CRLF, CR.
constexpr std::string_view kEndings[] = {"", "\n", "\r\n", "\r"};
constexpr std::uint8_t kLf = 1;
constexpr std::uint8_t kCrLf = 2;
constexpr std::uint8_t kCr = 3;

// Plain loops: the standard library's searches for one of a set of characters look the set up for
// every character of the text. ^Z (0x1A), the old end-of-file mark, is a blank to the system's
// calls like the others.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view TrimFront(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
}

std::string_view Trim(std::string_view text) {
  text = TrimFront(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The word with the ASCII capitals among its eight characters lowered: a character's high bit
// is set in `fromA` when it is 'A' or above and in `aboveZ` when it is above 'Z'; characters of
// 0x80 and above stay.
std::uint64_t LowerAscii(std::uint64_t word) {
  const std::uint64_t heptets = word & ~kHighBits;
  const std::uint64_t fromA = heptets + kOnes * (0x80 - 'A');
  const std::uint64_t aboveZ = heptets + kOnes * (0x7f - 'Z');
  return word | ((fromA & ~aboveZ & ~word & kHighBits) >> 2);
}

// What may not stand in a written text, by character: a line break or NUL anywhere, '=' in an
// entry, ']' in the line of an entry whose name starts with '['.
constexpr std::uint8_t kBreak = 1;
constexpr std::uint8_t kBracket = 2;
constexpr std::uint8_t kEquals = 4;

// Nonzero exactly when one of the word's bytes is 0: only a 0 byte borrows into its high bit
// while its own high bit was clear. (A byte equal to `c` is 0 in word ^ (kOnes * c).)
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - kOnes) & ~word & kHighBits;
}

// A text's words, scanned for what may be forbidden: any character below '\r' + 1 (which the
// breaks are, as are tabs) and, when `kAll`, ']' and '='. One test finds the three breaks in the
// common text that holds none of those low characters.
template <bool kAll>
struct WordMarks {
  std::uint64_t low = 0;
  std::uint64_t bracket = 0;
  std::uint64_t equals = 0;

  void Scan(std::uint64_t word) {
    low |= (word - kOnes * ('\r' + 1)) & ~word & kHighBits;  // some byte below '\r' + 1
    if constexpr (kAll) {
      bracket |= ZeroBytes(word ^ (kOnes * ']'));
      equals |= ZeroBytes(word ^ (kOnes * '='));
    }
  }
};

// The marks of the text's characters, together (only kBreak unless `kAll`): eight characters at
// a time, as a lookup per character costs more than the rest of a write. A text of eight or more
// ends with the word of its last eight, which may take some characters a second time; a shorter
// one fills a word of its own, topped up with letters, which have no mark. Only a text holding a
// character below '\r' + 1 is looked at again, character by character, for the breaks among
// them.
template <bool kAll>
std::uint8_t MarksIn(std::string_view text) {
  WordMarks<kAll> marks;
  std::uint64_t word = kOnes * 'a';
  if (text.size() < 8) {
    std::memcpy(&word, text.data(), text.size());
    marks.Scan(word);
  } else {
    for (std::size_t at = 0; at + 8 <= text.size(); at += 8) {
      std::memcpy(&word, text.data() + at, sizeof word);
      marks.Scan(word);
    }
    std::memcpy(&word, text.data() + text.size() - 8, sizeof word);
    marks.Scan(word);
  }
  std::uint8_t found = (marks.bracket != 0 ? kBracket : 0) | (marks.equals != 0 ? kEquals : 0);
  if (marks.low != 0 && text.find_first_of(std::string_view("\0\n\r", 3)) != text.npos) {
    found |= kBreak;
  }
  return found;
}

std::uint8_t ForbiddenIn(std::string_view text) {
  return MarksIn<true>(text);
}

bool HasBreak(std::string_view text) {
  return MarksIn<false>(text) != 0;
}

// The text up to its first NUL: what the system's calls see of a name or value.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, FindByte(text, '\0'));
}

// A name as a call gives it or a line holds it.
std::string_view Name(std::string_view text) {
  return Trim(UpToNul(text));
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class LineKind { Header, Entry, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;      // trimmed, for headers and entries
  std::string_view rawValue;  // everything after the '=' of an entry
  bool valued = false;        // an entry with '=': one without is a name with no value
};

// The text up to its first NUL, when the text may hold one.
std::string_view UpToNul(std::string_view text, bool mayHoldNul) {
  return mayHoldNul ? UpToNul(text) : text;
}

// Any line that is not blank and no header is an entry: with no '=' it is a name without a value,
// which reads as missing, as the system's calls read it. `mayHoldNul` is false for the lines of a
// file that holds no NUL, whose names need no search for one.
ParsedLine ParseLine(std::string_view text, bool mayHoldNul) {
  text = TrimFront(text);
  if (text.starts_with('[')) {
    if (const auto close = text.rfind(']'); close != std::string_view::npos) {
      return {LineKind::Header, UpToNul(Trim(text.substr(1, close - 1)), mayHoldNul), {}};
    }
  }
  // The '=' ends a name of a few characters.
  const std::size_t equals = FindByte(text, '=');
  if (equals == text.size()) {
    text = Trim(text);
    if (text.empty()) return {};
    return {LineKind::Entry, UpToNul(text, mayHoldNul), {}};
  }
  return {LineKind::Entry, UpToNul(Trim(text.substr(0, equals)), mayHoldNul),
          text.substr(equals + 1), true};
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

bool QuotedPair(std::string_view value) {
  return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

std::string_view Unquoted(std::string_view value) {
  return QuotedPair(value) ? value.substr(1, value.size() - 2) : value;
}

std::string_view ReadValue(std::string_view raw, bool mayHoldNul) {
  return Unquoted(UpToNul(Trim(raw), mayHoldNul));
}

// The quote that a value is written inside of (none when it reads back plainly): double quotes
// when reading it plainly would lose blanks at its ends or a pair of quotes around it.
std::string_view ValueQuote(std::string_view value) {
  const bool quote =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || QuotedPair(value));
  return quote ? "\"" : "";
}

}  // namespace

bool ProfileSectionWriteAllowed(std::string_view section) {
  return !HasBreak(section);
}

bool ProfileSectionBeforeHeaders(std::string_view section) {
  return Trim(section).empty();
}

bool ProfileEntryWriteAllowed(bool beforeHeaders, std::string_view entry, std::string_view value) {
  const std::uint8_t inEntry = ForbiddenIn(entry);
  if ((inEntry & (kBreak | kEquals)) != 0) return false;
  // A section's header is read to its last ']', the one the write puts there, so a section name
  // may hold ']' of its own. An entry's line that starts with '[' is a header once it holds a ']'.
  // Only then does a value's ']' matter.
  const std::string_view name = TrimFront(entry);
  if (name.starts_with('[')) {
    if (((inEntry | ForbiddenIn(value)) & (kBreak | kBracket)) != 0) return false;
  } else if (HasBreak(value)) {
    return false;
  }
  // An entry of the section before the first header may become the file's first bytes, where a
  // name that begins like a byte-order mark would be read as one.
  return !beforeHeaders || ProfileEncodingOf(name) == ProfileEncoding::Bytes;
}

bool ProfileWriteAllowed(std::string_view section, std::string_view entry, std::string_view value) {
  return ProfileSectionWriteAllowed(section) &&
         ProfileEntryWriteAllowed(ProfileSectionBeforeHeaders(section), entry, value);
}

std::string_view ProfileFallback(std::string_view fallback) {
  const std::string_view text = UpToNul(fallback);
  return Unquoted(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::size_t ProfileDocument::NameHash::operator()(std::string_view name) const {
  // Eight characters at a time: a hash of each character in turn cost a tenth of a write.
  constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
  std::uint64_t hash = name.size() * kMultiplier;
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ LowerAscii(word)) * kMultiplier;
    hash ^= hash >> 29;
  };
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, sizeof word);
    mix(word);
  }
  if (at < name.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, name.size() - at);
    mix(word);
  }
  // The low bits, which pick a slot, must follow every character: mixed, as MurmurHash3 ends.
  hash = (hash ^ hash >> 33) * 0xff51afd7ed558ccdull;
  hash = (hash ^ hash >> 33) * 0xc4ceb9fe1a85ec53ull;
  return static_cast<std::size_t>(hash ^ hash >> 33);
}

bool ProfileDocument::NameEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  // Names mostly come spelled as the file spells them: one comparison answers those, and letters
  // are lowered only where they differ.
  if (std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

ProfileDocument::ProfileDocument(std::string bytes, std::string_view lineEnding)
    : encoding_(ProfileEncodingOf(bytes)) {
  std::string_view rest = bytes;
  rest.remove_prefix(ProfileMark(encoding_).size());
  if (IsUtf16(encoding_)) {
    if (rest.size() % 2 != 0) {
      oddByte_ = rest.substr(rest.size() - 1);
      rest.remove_suffix(1);
    }
    text_ = Utf16ToUtf8(rest, encoding_);
    bytes = {};
  } else {
    textStart_ = ProfileMark(encoding_).size();
    text_ = std::move(bytes);
  }
  mayHoldNul_ = text_.find('\0', textStart_) != std::string::npos;
  sections_.emplace_back();
  sectionIndex_.try_emplace(std::string(), 0);
  const std::size_t end = text_.size();
  std::size_t at = textStart_;
  while (at < end) {
    std::size_t stop = at;
    while (stop < end && !IsLineBreak(text_[stop])) ++stop;
    Line line{.start = at, .length = static_cast<std::uint32_t>(stop - at)};
    at = stop;
    if (at < end) {
      line.ending = text_[at] == '\n' ? kLf : at + 1 < end && text_[at + 1] == '\n' ? kCrLf : kCr;
      at += kEndings[line.ending].size();
      if (lineEnding_ == 0) lineEnding_ = line.ending;
    }
    AddLine(line);
  }
  sections_.back().lines.shrink_to_fit();
  if (lineEnding_ == 0) {
    lineEnding_ = lineEnding == kEndings[kCrLf] ? kCrLf : lineEnding == kEndings[kCr] ? kCr : kLf;
  }
}

std::string_view ProfileDocument::Text(const Line& line) const {
  return std::string_view(line.written ? written_ : text_).substr(line.start, line.length);
}

std::string_view ProfileDocument::Ending(const Line& line) const {
  return kEndings[line.ending];
}

void ProfileDocument::SetText(Line& line, std::initializer_list<std::string_view> parts) {
  std::size_t length = 0;
  for (std::string_view part : parts) length += part.size();
  const std::size_t start = written_.size();
  if (start + length > written_.capacity()) {
    // The parts may lie in written_ itself (a line's own name): they are copied before the old
    // buffer goes.
    std::string grown;
    grown.reserve(std::max(2 * written_.capacity(), start + length));
    grown.append(written_);
    for (std::string_view part : parts) grown.append(part);
    written_.swap(grown);
  } else {
    // Within its room the text does not move, so the parts stay where they are.
    written_.resize(start + length);
    char* out = written_.data() + start;
    for (std::string_view part : parts) {
      std::memcpy(out, part.data(), part.size());
      out += part.size();
    }
  }
  Written(line, start, length);
}

void ProfileDocument::SetEntryText(Line& line, std::string_view name, std::string_view value) {
  const std::string_view quote = ValueQuote(value);
  const std::size_t length = name.size() + 1 + 2 * quote.size() + value.size();
  const std::size_t start = written_.size();
  if (start + length > written_.capacity()) {
    SetText(line, {name, "=", quote, value, quote});
    return;
  }
  // The line of a list's entry is written in two copies and the characters between: a copy of
  // each of five parts cost more than the checks of the write.
  written_.resize(start + length);
  char* out = written_.data() + start;
  std::memcpy(out, name.data(), name.size());
  out += name.size();
  *out++ = '=';
  if (!quote.empty()) *out++ = '"';
  std::memcpy(out, value.data(), value.size());
  if (!quote.empty()) out[value.size()] = '"';
  Written(line, start, length);
}

void ProfileDocument::Written(Line& line, std::size_t start, std::size_t length) {
  changed_ = true;
  if (line.written) unused_ += line.length;
  line = {.start = start,
          .length = static_cast<std::uint32_t>(length),
          .ending = line.ending,
          .written = true,
          .indexed = line.indexed};
  // Texts that lines no longer use are dropped once they are half of all.
  if (unused_ > 4096 && 2 * unused_ > written_.size()) DropUnusedTexts();
}

void ProfileDocument::DropUnusedTexts() {
  std::string kept;
  kept.reserve(written_.size() - unused_);
  const auto keep = [&](Line& line) {
    if (!line.written) return;
    const std::size_t start = kept.size();
    kept.append(Text(line));
    line.start = start;
  };
  for (Section& section : sections_) {
    if (section.header) keep(*section.header);
    for (Line& line : section.lines) keep(line);
  }
  written_.swap(kept);
  unused_ = 0;
}

// Lists are read and written in order: the line after the one found last is tried before the
// table, whose slots lie scattered in memory.
auto ProfileDocument::NextEntry(const Section& section, std::string_view name) const
    -> std::optional<Found> {
  const std::uint32_t next = section.lastFound + 1;
  if (next >= section.lines.size()) return std::nullopt;
  const Line& line = section.lines[next];
  if (!line.indexed) return std::nullopt;
  const ParsedLine parsed = ParseLine(Text(line), mayHoldNul_);
  if (!NameEqual{}(parsed.name, name)) return std::nullopt;
  section.lastFound = next;
  return Found{next, parsed.name, parsed.rawValue, parsed.valued};
}

auto ProfileDocument::FindEntry(const Section& section, std::string_view name, std::uint32_t hash,
                                bool addedToo) const -> Lookup {
  if (addedToo && section.unindexedFrom != kAllIndexed) IndexAdded(section);
  if (section.entries.empty()) return {};
  const std::size_t mask = section.entries.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = section.entries[at];
    if (slot.line == 0) return {.freeSlot = at};
    if (slot.hash != hash) continue;
    const ParsedLine parsed = ParseLine(Text(section.lines[slot.line - 1]), mayHoldNul_);
    if (NameEqual{}(parsed.name, name)) {
      section.lastFound = slot.line - 1;
      return {.found = Found{slot.line - 1, parsed.name, parsed.rawValue, parsed.valued}};
    }
  }
}

std::uint64_t ProfileDocument::LengthBit(std::size_t length) {
  return std::uint64_t{1} << std::min<std::size_t>(length, 63);
}

void ProfileDocument::IndexEntry(const Section& section, std::uint32_t hash, std::uint32_t position,
                                 std::size_t freeSlot, std::size_t nameLength) {
  section.nameLengths |= LengthBit(nameLength);
  // At most three quarters full: short probes, and little room beyond the entries themselves.
  if (4 * (section.entryCount + 1) > 3 * section.entries.size()) {
    Rehash(section, std::max<std::size_t>(8, 2 * section.entries.size()));
    const std::size_t mask = section.entries.size() - 1;
    freeSlot = hash & mask;
    while (section.entries[freeSlot].line != 0) freeSlot = (freeSlot + 1) & mask;
  }
  section.entries[freeSlot] = {position + 1, hash};
  ++section.entryCount;
}

void ProfileDocument::IndexAdded(const Section& section) const {
  const std::uint32_t from = std::exchange(section.unindexedFrom, kAllIndexed);
  // The table grows once, to hold them all.
  std::size_t slots = std::max<std::size_t>(8, section.entries.size());
  while (4 * (section.entryCount + section.lines.size() - from) > 3 * slots) slots *= 2;
  if (slots != section.entries.size()) Rehash(section, slots);
  const std::size_t mask = section.entries.size() - 1;
  for (std::uint32_t position = from; position < section.lines.size(); ++position) {
    if (!section.lines[position].indexed) continue;
    const ParsedLine parsed = ParseLine(Text(section.lines[position]), mayHoldNul_);
    const auto hash = static_cast<std::uint32_t>(NameHash{}(parsed.name));
    std::size_t at = hash & mask;
    while (section.entries[at].line != 0) at = (at + 1) & mask;
    section.entries[at] = {position + 1, hash};
    ++section.entryCount;
    section.nameLengths |= LengthBit(parsed.name.size());
  }
}

void ProfileDocument::Rehash(const Section& section, std::size_t slots) {
  std::vector<Slot> old(slots);
  old.swap(section.entries);
  const std::size_t mask = slots - 1;
  for (const Slot& slot : old) {
    if (slot.line == 0) continue;
    std::size_t at = slot.hash & mask;
    while (section.entries[at].line != 0) at = (at + 1) & mask;
    section.entries[at] = slot;
  }
}

void ProfileDocument::Reserve(std::uint32_t section, std::size_t entries, std::size_t bytes) {
  Section& lines = sections_[section];
  lines.lines.reserve(lines.lines.size() + entries);
  written_.reserve(written_.size() + bytes);
}

void ProfileDocument::AddLine(Line line) {
  const ParsedLine parsed = ParseLine(Text(line), mayHoldNul_);
  if (parsed.kind == LineKind::Header) {
    sections_.back().lines.shrink_to_fit();  // the room it grew into is not needed any more
    sectionIndex_.try_emplace(std::string(parsed.name), sections_.size());
    sections_.push_back({line, std::string(parsed.name)});
    return;
  }
  Section& section = sections_.back();
  if (parsed.kind == LineKind::Entry) {
    const auto hash = static_cast<std::uint32_t>(NameHash{}(parsed.name));
    if (const Lookup lookup = FindEntry(section, parsed.name, hash); !lookup.found) {
      line.indexed = true;
      IndexEntry(section, hash, static_cast<std::uint32_t>(section.lines.size()), lookup.freeSlot,
                 parsed.name.size());
    }
  }
  section.lines.push_back(line);
}

std::string_view ProfileDocument::SectionName(std::size_t position) const {
  return sections_[position].name;
}

std::optional<std::size_t> ProfileDocument::FindSectionNamed(std::string_view name) const {
  // Calls keep to one section for a while: the last one found is tried before the index.
  if (lastSection_ < sections_.size() && NameEqual{}(SectionName(lastSection_), name)) {
    return lastSection_;
  }
  const auto found = sectionIndex_.find(name);
  if (found == sectionIndex_.end()) return std::nullopt;
  lastSection_ = found->second;
  return found->second;
}

std::optional<std::uint32_t> ProfileDocument::FindSection(std::string_view section) const {
  const auto found = FindSectionNamed(Name(section));
  if (!found) return std::nullopt;
  // A run of calls on the section goes through it from the top, as a list is read and written.
  sections_[*found].lastFound = -1;
  return static_cast<std::uint32_t>(*found);
}

bool ProfileDocument::GetEntry(const Section& section, std::string_view entry,
                               std::string& value) const {
  const std::string_view name = Name(entry);
  auto found = NextEntry(section, name);
  if (!found) found = FindEntry(section, name, static_cast<std::uint32_t>(NameHash{}(name))).found;
  if (!found || !found->valued) return false;
  value.assign(ReadValue(found->rawValue, mayHoldNul_));
  return true;
}

bool ProfileDocument::Get(std::string_view section, std::string_view entry,
                          std::string& value) const {
  const auto found = FindSectionNamed(Name(section));
  return found && GetEntry(sections_[*found], entry, value);
}

bool ProfileDocument::GetIn(std::uint32_t section, std::string_view entry,
                            std::string& value) const {
  return GetEntry(sections_[section], entry, value);
}

auto ProfileDocument::Put(std::string_view section, std::string_view entry, std::string_view value)
    -> std::optional<Place> {
  if (IsUtf16(encoding_) && !(IsUtf8(section) && IsUtf8(entry) && IsUtf8(value))) {
    return std::nullopt;
  }
  const std::string_view sectionName = Name(section);
  const auto found = FindSectionNamed(sectionName);
  return PutEntry(found ? sections_[*found] : AddSection(sectionName), entry, value, false);
}

auto ProfileDocument::PutIn(std::uint32_t section, std::string_view entry, std::string_view value)
    -> std::optional<Place> {
  if (IsUtf16(encoding_) && !(IsUtf8(entry) && IsUtf8(value))) return std::nullopt;
  return PutEntry(sections_[section], entry, value, false);
}

void ProfileDocument::BeginDistinctNames(std::uint32_t section) {
  const Section& lines = sections_[section];
  if (lines.unindexedFrom != kAllIndexed) IndexAdded(lines);
}

auto ProfileDocument::PutDistinctIn(std::uint32_t section, std::string_view entry,
                                    std::string_view value) -> std::optional<Place> {
  if (IsUtf16(encoding_) && !(IsUtf8(entry) && IsUtf8(value))) return std::nullopt;
  return PutEntry(sections_[section], entry, value, true);
}

auto ProfileDocument::PutEntry(Section& section, std::string_view entry, std::string_view value,
                               bool distinct) -> Place {
  const std::string_view entryName = Name(entry);
  Place place{static_cast<std::uint32_t>(&section - sections_.data())};
  auto found = NextEntry(section, entryName);
  if (!found && distinct && (section.nameLengths & LengthBit(entryName.size())) == 0) {
    // No entry from before the run is so long: a list's numbered names mostly differ in length
    // from what the section held, and need no hash then.
    place.line = AddEntry(section, entryName, value, 0, 0, true);
    return place;
  }
  if (!found) {
    const auto hash = static_cast<std::uint32_t>(NameHash{}(entryName));
    Lookup lookup = FindEntry(section, entryName, hash, !distinct);
    if (!lookup.found) {
      place.line = AddEntry(section, entryName, value, hash, lookup.freeSlot, distinct);
      return place;
    }
    found = lookup.found;
  }
  place.line = found->position;
  // A value that already reads back as written leaves the line as the user spelled it; a name
  // without a value gets one.
  if (found->valued && ReadValue(found->rawValue, mayHoldNul_) == value) return place;
  // The name keeps the spelling the file gave it.
  SetEntryText(section.lines[found->position], found->name, value);
  return place;
}

auto ProfileDocument::PutFrom(const ProfileDocument& other, Place place) -> std::optional<Place> {
  const ParsedLine entry =
      ParseLine(other.Text(other.sections_[place.section].lines[place.line]), other.mayHoldNul_);
  return Put(other.SectionName(place.section), entry.name,
             ReadValue(entry.rawValue, other.mayHoldNul_));
}

ProfileDocument::Line* ProfileDocument::LastLine() {
  for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
    if (!section->lines.empty()) return &section->lines.back();
    if (section->header) return &*section->header;
  }
  return nullptr;
}

void ProfileDocument::EndLastLine() {
  Line* last = LastLine();
  if (last != nullptr && last->ending == 0) last->ending = lineEnding_;
}

// The file's own line ending, unless it would run into a neighbour's and read back as one CRLF
// (a lone CR before an LF), which would swallow a line: then CRLF, which cannot.
std::uint8_t ProfileDocument::AddedEnding(const Line* before, bool blank, const Line* after) const {
  const bool joinsBefore =
      blank && lineEnding_ == kLf && before != nullptr && before->ending == kCr;
  const bool joinsAfter =
      lineEnding_ == kCr && after != nullptr && Text(*after).empty() && after->ending == kLf;
  return joinsBefore || joinsAfter ? kCrLf : lineEnding_;
}

ProfileDocument::Section& ProfileDocument::AddSection(std::string_view name) {
  EndLastLine();
  // A blank line keeps the new section apart from the text before it.
  if (const Line* last = LastLine(); last != nullptr && !Trim(Text(*last)).empty()) {
    Line blank{.ending = AddedEnding(last, true, nullptr)};
    SetText(blank, {});
    AddLine(blank);
  }
  Line header{.ending = lineEnding_};
  SetText(header, {"[", name, "]"});
  AddLine(header);
  return sections_.back();
}

std::uint32_t ProfileDocument::AddEntry(Section& section, std::string_view entry,
                                        std::string_view value, std::uint32_t hash,
                                        std::size_t freeSlot, bool distinct) {
  std::size_t at = section.lines.size();
  while (at > 0 && Trim(Text(section.lines[at - 1])).empty()) --at;
  if (at == section.lines.size() && &section == &sections_.back()) EndLastLine();
  // Only blank lines follow `at`, so no entry's position moves.
  const Line* after = at < section.lines.size() ? &section.lines[at] : nullptr;
  Line line{.ending = AddedEnding(nullptr, false, after), .indexed = true};
  SetEntryText(line, entry, value);
  section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
  if (!distinct) {
    IndexEntry(section, hash, static_cast<std::uint32_t>(at), freeSlot, entry.size());
  } else if (section.unindexedFrom == kAllIndexed) {
    section.unindexedFrom = static_cast<std::uint32_t>(at);
  }
  // A list is written in order: its next entry is looked for after this one first.
  section.lastFound = static_cast<std::uint32_t>(at);
  return static_cast<std::uint32_t>(at);
}

std::string ProfileDocument::Bytes() const {
  const bool utf16 = IsUtf16(encoding_);
  std::size_t size = 0;
  for (const Section& section : sections_) {
    if (section.header) size += Text(*section.header).size() + Ending(*section.header).size();
    for (const Line& line : section.lines) size += Text(line).size() + Ending(line).size();
  }
  std::string text(utf16 ? std::string_view{} : ProfileMark(encoding_));
  text.reserve(text.size() + size);
  for (const Section& section : sections_) {
    if (section.header) text.append(Text(*section.header)).append(Ending(*section.header));
    for (const Line& line : section.lines) text.append(Text(line)).append(Ending(line));
  }
  if (!utf16) return text;
  return std::string(ProfileMark(encoding_)).append(Utf8ToUtf16(text, encoding_)).append(oddByte_);
}

void ProfileDocument::WriteTo(ProfileNewFile& file) const {
  // A UTF-16 file is converted whole; the others are their lines' bytes, gathered into pieces
  // large enough that a write call costs little beside them.
  if (IsUtf16(encoding_)) {
    file.Write(Bytes());
    return;
  }
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string piece(ProfileMark(encoding_));
  piece.reserve(kPiece);
  const auto put = [&](const Line& line) {
    const std::string_view text = Text(line);
    const std::string_view ending = Ending(line);
    if (piece.size() + text.size() + ending.size() > kPiece) {
      file.Write(piece);
      piece.clear();
    }
    piece.append(text).append(ending);
  };
  for (const Section& section : sections_) {
    if (section.header) put(*section.header);
    for (const Line& line : section.lines) put(line);
  }
  file.Write(piece);
}

}  // namespace rt
