#include "runtime/profile/profile_document.h"

#include <cstdint>
#include <utility>

namespace rt {

namespace {

constexpr std::string_view kBlanks = " \t\v\f";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCr = "\r";

std::string_view TrimFront(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view Trim(std::string_view text) {
  text = TrimFront(text);
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// The text up to its first NUL: what the system's calls see of a name or value.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// A name as a call gives it or a line holds it.
std::string_view Name(std::string_view text) {
  return Trim(UpToNul(text));
}

bool IsBlank(char c) {
  return kBlanks.find(c) != std::string_view::npos;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class LineKind { Header, Entry, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;      // trimmed, for headers and entries
  std::string_view rawValue;  // everything after the '=' of an entry
};

ParsedLine ParseLine(std::string_view text) {
  text = TrimFront(text);
  if (const auto close = text.rfind(']');
      text.starts_with('[') && close != std::string_view::npos) {
    return {LineKind::Header, UpToNul(Trim(text.substr(1, close - 1))), {}};
  }
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  return {LineKind::Entry, UpToNul(Trim(text.substr(0, equals))), text.substr(equals + 1)};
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

std::string ReadValue(std::string_view raw) {
  return std::string(Unquoted(UpToNul(Trim(raw))));
}

// The value as written to the file: in double quotes when reading it plainly would lose blanks at
// its ends or a pair of quotes around it.
std::string WrittenValue(std::string_view value) {
  const bool quote =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || QuotedPair(value));
  if (!quote) return std::string(value);
  std::string written;
  written.reserve(value.size() + 2);
  written.append(1, '"').append(value).append(1, '"');
  return written;
}

std::string EntryLine(std::string_view name, std::string_view value) {
  return std::string(name).append(1, '=').append(WrittenValue(value));
}

}  // namespace

bool ProfileWriteAllowed(std::string_view section, std::string_view entry, std::string_view value) {
  constexpr std::string_view kBreaks("\r\n\0", 3);
  const auto hasBreak = [&](std::string_view text) {
    return text.find_first_of(kBreaks) != std::string_view::npos;
  };
  if (hasBreak(section) || hasBreak(entry) || hasBreak(value)) return false;
  if (section.find(']') != std::string_view::npos) return false;
  if (entry.find('=') != std::string_view::npos) return false;
  const std::string_view name = TrimFront(entry);
  return !name.starts_with('[') && !name.starts_with(';');
}

std::string ProfileFallback(std::string_view fallback) {
  const std::string_view text = UpToNul(fallback);
  return std::string(Unquoted(text.substr(0, text.find_last_not_of(' ') + 1)));
}

std::size_t ProfileDocument::NameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
  return static_cast<std::size_t>(hash);
}

bool ProfileDocument::NameEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

ProfileDocument::ProfileDocument(std::string_view bytes, std::string_view lineEnding)
    : encoding_(ProfileEncodingOf(bytes)) {
  bytes.remove_prefix(ProfileMark(encoding_).size());
  std::string text;
  if (IsUtf16(encoding_)) {
    if (bytes.size() % 2 != 0) {
      oddByte_ = bytes.substr(bytes.size() - 1);
      bytes.remove_suffix(1);
    }
    text = Utf16ToUtf8(bytes, encoding_);
    bytes = text;
  }
  sections_.emplace_back();
  sectionIndex_.try_emplace(std::string(), 0);
  while (!bytes.empty()) {
    const auto end = bytes.find_first_of("\r\n");
    Line line;
    if (end == std::string_view::npos) {
      line.text = bytes;
      bytes = {};
    } else {
      line.text = bytes.substr(0, end);
      bytes.remove_prefix(end);
      line.ending = bytes.starts_with(kCrLf) ? kCrLf : bytes.starts_with(kCr) ? kCr : kLf;
      bytes.remove_prefix(line.ending.size());
      if (lineEnding_.empty()) lineEnding_ = line.ending;
    }
    AddLine(std::move(line));
  }
  if (lineEnding_.empty())
    lineEnding_ = lineEnding == kCrLf ? kCrLf : lineEnding == kCr ? kCr : kLf;
}

void ProfileDocument::AddLine(Line line) {
  const ParsedLine parsed = ParseLine(line.text);
  std::string name(parsed.name);  // a copy: moving the line may move the text it points into
  if (parsed.kind == LineKind::Header) {
    sectionIndex_.try_emplace(std::move(name), sections_.size());
    sections_.push_back({std::move(line), {}, {}});
    return;
  }
  Section& section = sections_.back();
  if (parsed.kind == LineKind::Entry) {
    section.entries.try_emplace(std::move(name), section.lines.size());
  }
  section.lines.push_back(std::move(line));
}

std::optional<std::string> ProfileDocument::Get(std::string_view section,
                                                std::string_view entry) const {
  const auto foundSection = sectionIndex_.find(Name(section));
  if (foundSection == sectionIndex_.end()) return std::nullopt;
  const Section& lines = sections_[foundSection->second];
  const auto foundEntry = lines.entries.find(Name(entry));
  if (foundEntry == lines.entries.end()) return std::nullopt;
  return ReadValue(ParseLine(lines.lines[foundEntry->second].text).rawValue);
}

bool ProfileDocument::Put(std::string_view section, std::string_view entry,
                          std::string_view value) {
  if (IsUtf16(encoding_) && !(IsUtf8(section) && IsUtf8(entry) && IsUtf8(value))) return false;
  const std::string_view sectionName = Name(section);
  const std::string_view entryName = Name(entry);
  const auto foundSection = sectionIndex_.find(sectionName);
  Section& lines = foundSection == sectionIndex_.end() ? AddSection(sectionName)
                                                       : sections_[foundSection->second];
  const auto foundEntry = lines.entries.find(entryName);
  if (foundEntry == lines.entries.end()) {
    AddEntry(lines, entryName, value);
    return true;
  }
  Line& line = lines.lines[foundEntry->second];
  const ParsedLine parsed = ParseLine(line.text);
  // A value that already reads back as written leaves the line as the user spelled it.
  if (ReadValue(parsed.rawValue) == value) return true;
  // The name keeps the spelling the file gave it.
  line.text = EntryLine(parsed.name, value);
  return true;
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
  if (last != nullptr && last->ending.empty()) last->ending = lineEnding_;
}

// The file's own line ending, unless it would run into a neighbour's and read back as one CRLF
// (a lone CR before an LF), which would swallow a line: then CRLF, which cannot.
std::string_view ProfileDocument::AddedEnding(const Line* before, bool blank,
                                              const Line* after) const {
  const bool joinsBefore =
      blank && lineEnding_ == kLf && before != nullptr && before->ending == kCr;
  const bool joinsAfter =
      lineEnding_ == kCr && after != nullptr && after->text.empty() && after->ending == kLf;
  return joinsBefore || joinsAfter ? kCrLf : lineEnding_;
}

ProfileDocument::Section& ProfileDocument::AddSection(std::string_view name) {
  EndLastLine();
  // A blank line keeps the new section apart from the text before it.
  if (const Line* last = LastLine(); last != nullptr && !Trim(last->text).empty()) {
    AddLine({{}, AddedEnding(last, true, nullptr)});
  }
  AddLine({std::string(1, '[').append(name).append(1, ']'), lineEnding_});
  return sections_.back();
}

void ProfileDocument::AddEntry(Section& section, std::string_view entry, std::string_view value) {
  std::size_t at = section.lines.size();
  while (at > 0 && Trim(section.lines[at - 1].text).empty()) --at;
  if (at == section.lines.size() && &section == &sections_.back()) EndLastLine();
  // Only blank lines follow `at`, so no entry's position moves.
  const Line* after = at < section.lines.size() ? &section.lines[at] : nullptr;
  section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at),
                       Line{EntryLine(entry, value), AddedEnding(nullptr, false, after)});
  section.entries.try_emplace(std::string(entry), at);
}

std::string ProfileDocument::Bytes() const {
  const bool utf16 = IsUtf16(encoding_);
  std::string text(utf16 ? std::string_view{} : ProfileMark(encoding_));
  for (const Section& section : sections_) {
    if (section.header) text.append(section.header->text).append(section.header->ending);
    for (const Line& line : section.lines) text.append(line.text).append(line.ending);
  }
  if (!utf16) return text;
  return std::string(ProfileMark(encoding_)).append(Utf8ToUtf16(text, encoding_)).append(oddByte_);
}

}  // namespace rt
