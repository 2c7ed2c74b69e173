#include "runtime/profile/profile_document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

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

// What may not stand in a written text, by character: a line break or NUL anywhere, '=' in an
// entry, ']' in the line of an entry whose name starts with '['.
constexpr std::uint8_t kBreak = 1;
constexpr std::uint8_t kBracket = 2;
constexpr std::uint8_t kEquals = 4;
constexpr auto kForbidden = [] {
  std::array<std::uint8_t, 256> table{};
  table['\0'] = table['\n'] = table['\r'] = kBreak;
  table[']'] = kBracket;
  table['='] = kEquals;
  return table;
}();

// Whether any byte of the word is `byte`: a byte that was equal turns 0 under the exclusive or,
// and only a 0 byte borrows into its high bit while its own high bit was clear.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
bool HasByte(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kOnes * byte);
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

// The kForbidden marks of the text's characters, together: eight characters at a time, as a
// table lookup per character costs more than the rest of a write.
std::uint8_t ForbiddenIn(std::string_view text) {
  std::uint8_t marks = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (HasByte(word, '\0') || HasByte(word, '\n') || HasByte(word, '\r')) marks |= kBreak;
    if (HasByte(word, ']')) marks |= kBracket;
    if (HasByte(word, '=')) marks |= kEquals;
  }
  for (; at < text.size(); ++at) marks |= kForbidden[static_cast<unsigned char>(text[at])];
  return marks;
}

// Where `c` first stands in `text`, or npos. A plain loop finds a character in a name of a few
// characters sooner than a library call; values of a few tens are left to the library.
std::size_t Find(std::string_view text, char c) {
  if (text.size() > 16) return text.find(c);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == c) return at;
  }
  return std::string_view::npos;
}

// The text up to its first NUL: what the system's calls see of a name or value.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, Find(text, '\0'));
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
  // The '=' ends a name of a few characters: a plain loop finds it sooner than a library call.
  std::size_t equals = 0;
  while (equals < text.size() && text[equals] != '=') ++equals;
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

bool ProfileWriteAllowed(std::string_view section, std::string_view entry, std::string_view value) {
  const std::uint8_t inEntry = ForbiddenIn(entry);
  const std::uint8_t inValue = ForbiddenIn(value);
  if (((ForbiddenIn(section) | inEntry | inValue) & kBreak) != 0 || (inEntry & kEquals) != 0) {
    return false;
  }
  // A section's header is read to its last ']', the one the write puts there, so a section name
  // may hold ']' of its own. An entry's line that starts with '[' is a header once it holds a ']'.
  const std::string_view name = TrimFront(entry);
  if (name.starts_with('[') && ((inEntry | inValue) & kBracket) != 0) return false;
  // An entry of the section before the first header may become the file's first bytes, where a
  // name that begins like a byte-order mark would be read as one.
  const bool beforeHeaders = Trim(section).empty();
  return !beforeHeaders || ProfileEncodingOf(name) == ProfileEncoding::Bytes;
}

std::string_view ProfileFallback(std::string_view fallback) {
  const std::string_view text = UpToNul(fallback);
  return Unquoted(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::size_t ProfileDocument::NameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
  // FNV's low bits, which pick a slot, hardly differ between names that differ in one character:
  // mixed, as MurmurHash3 ends.
  hash = (hash ^ hash >> 33) * 0xff51afd7ed558ccdull;
  hash = (hash ^ hash >> 33) * 0xc4ceb9fe1a85ec53ull;
  return static_cast<std::size_t>(hash ^ hash >> 33);
}

bool ProfileDocument::NameEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  // Names mostly come spelled as the file spells them: letters are lowered only where they differ.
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
  changed_ = true;
  if (line.written) unused_ += line.length;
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
    for (std::string_view part : parts) written_.append(part);
  }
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

auto ProfileDocument::FindEntry(const Section& section, std::string_view name,
                                std::uint32_t hash) const -> Lookup {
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

void ProfileDocument::IndexEntry(Section& section, std::uint32_t hash, std::uint32_t position,
                                 std::size_t freeSlot) {
  // At most three quarters full: short probes, and little room beyond the entries themselves.
  if (4 * (section.entryCount + 1) > 3 * section.entries.size()) {
    std::vector<Slot> old(std::max<std::size_t>(8, 2 * section.entries.size()));
    old.swap(section.entries);
    const std::size_t mask = section.entries.size() - 1;
    for (const Slot& slot : old) {
      if (slot.line == 0) continue;
      std::size_t at = slot.hash & mask;
      while (section.entries[at].line != 0) at = (at + 1) & mask;
      section.entries[at] = slot;
    }
    freeSlot = hash & mask;
    while (section.entries[freeSlot].line != 0) freeSlot = (freeSlot + 1) & mask;
  }
  section.entries[freeSlot] = {position + 1, hash};
  ++section.entryCount;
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
      IndexEntry(section, hash, static_cast<std::uint32_t>(section.lines.size()), lookup.freeSlot);
    }
  }
  section.lines.push_back(line);
}

std::string_view ProfileDocument::SectionName(std::size_t position) const {
  return sections_[position].name;
}

std::optional<std::size_t> ProfileDocument::FindSection(std::string_view name) const {
  // Calls keep to one section for a while: the last one found is tried before the index.
  if (lastSection_ < sections_.size() && NameEqual{}(SectionName(lastSection_), name)) {
    return lastSection_;
  }
  const auto found = sectionIndex_.find(name);
  if (found == sectionIndex_.end()) return std::nullopt;
  lastSection_ = found->second;
  return found->second;
}

bool ProfileDocument::Get(std::string_view section, std::string_view entry,
                          std::string& value) const {
  const auto foundSection = FindSection(Name(section));
  if (!foundSection) return false;
  const Section& lines = sections_[*foundSection];
  const std::string_view name = Name(entry);
  auto found = NextEntry(lines, name);
  if (!found) found = FindEntry(lines, name, static_cast<std::uint32_t>(NameHash{}(name))).found;
  if (!found || !found->valued) return false;
  value.assign(ReadValue(found->rawValue, mayHoldNul_));
  return true;
}

auto ProfileDocument::Put(std::string_view section, std::string_view entry, std::string_view value)
    -> std::optional<Place> {
  if (IsUtf16(encoding_) && !(IsUtf8(section) && IsUtf8(entry) && IsUtf8(value))) {
    return std::nullopt;
  }
  const std::string_view sectionName = Name(section);
  const std::string_view entryName = Name(entry);
  const auto foundSection = FindSection(sectionName);
  Section& lines = foundSection ? sections_[*foundSection] : AddSection(sectionName);
  Place place{static_cast<std::uint32_t>(&lines - sections_.data())};
  auto found = NextEntry(lines, entryName);
  if (!found) {
    const auto hash = static_cast<std::uint32_t>(NameHash{}(entryName));
    Lookup lookup = FindEntry(lines, entryName, hash);
    if (!lookup.found) {
      place.line = AddEntry(lines, entryName, value, hash, lookup.freeSlot);
      return place;
    }
    found = lookup.found;
  }
  place.line = found->position;
  // A value that already reads back as written leaves the line as the user spelled it; a name
  // without a value gets one.
  if (found->valued && ReadValue(found->rawValue, mayHoldNul_) == value) return place;
  // The name keeps the spelling the file gave it.
  const std::string_view quote = ValueQuote(value);
  SetText(lines.lines[found->position], {found->name, "=", quote, value, quote});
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
                                        std::size_t freeSlot) {
  std::size_t at = section.lines.size();
  while (at > 0 && Trim(Text(section.lines[at - 1])).empty()) --at;
  if (at == section.lines.size() && &section == &sections_.back()) EndLastLine();
  // Only blank lines follow `at`, so no entry's position moves.
  const Line* after = at < section.lines.size() ? &section.lines[at] : nullptr;
  Line line{.ending = AddedEnding(nullptr, false, after), .indexed = true};
  const std::string_view quote = ValueQuote(value);
  SetText(line, {entry, "=", quote, value, quote});
  section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
  IndexEntry(section, hash, static_cast<std::uint32_t>(at), freeSlot);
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

}  // namespace rt
