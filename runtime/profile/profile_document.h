#pragma once
// One profile (INI) file held in memory: its lines as they were read, with an index of sections
// and entries, so that reading or writing one entry costs the same however large the file is.
//
// The rules are those of Windows profile files, as the system's own profile calls read them.
// Section and entry names match whatever the case of their ASCII letters and are trimmed of
// surrounding blanks; a value is trimmed and read without a matching pair of " or ' around it. A
// line whose first non-blank character is '[' and that holds a ']' is a section header, named by
// what lies between the '[' and the line's last ']'; any other line holding '=' is an entry named
// by what comes before its first '='. So a ';' line is a comment that only a name starting with ';'
// reaches, and those are never written. Lines before the first header form the section "". Of
// duplicate sections or entries the first counts. A NUL byte ends a name or value, as the system's
// calls see texts that end there: the text is trimmed, then cut at the NUL, and only then is a
// value's pair of quotes taken off; the bytes after the NUL stay in the file. Lines may end in LF,
// CRLF or CR. A file starting with a UTF-16 byte-order mark is UTF-16 in that byte order and stays
// so (see profile_encoding.h); a UTF-8 mark is skipped and kept.
//
// Writing changes only the line of the entry written: a new entry goes after the last non-blank
// line of its section (for the section "" that may be the file's very start), a new section at the
// end of the file. Every other byte stays, and every line stays a line of its own: an added line
// never ends so that its ending and a neighbour's read back as one CRLF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/profile/profile_encoding.h"

namespace rt {

// Whether a write of this section, entry and value may go into a file: no line break or NUL
// anywhere, no ']' in the section, no '=' in the entry and no entry starting with '[' or ';'.
// Anything else could add lines that the file's reader would take for something else.
bool ProfileWriteAllowed(std::string_view section, std::string_view entry, std::string_view value);

// What a read answers for its fallback: the text up to a NUL, less its trailing spaces and one
// matching pair of " or ' around it, as the system's calls treat the default they are given.
std::string ProfileFallback(std::string_view fallback);

class ProfileDocument {
 public:
  // `lineEnding` (LF, CRLF or CR) ends the lines a write adds when the file has no line ending of
  // its own.
  explicit ProfileDocument(std::string_view bytes = {}, std::string_view lineEnding = "\n");

  // The entry's value, or nothing when the section or the entry is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view entry) const;
  // Sets the entry, adding it (and its section) when missing. The write must be allowed. Answers
  // false, and changes nothing, when the file's encoding cannot hold the texts (a UTF-16 file
  // holds only well-formed UTF-8).
  bool Put(std::string_view section, std::string_view entry, std::string_view value);
  // The file's bytes.
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;
    std::string_view
        ending;  // "\n", "\r\n", "\r" (constants), or empty for a last line without one
  };
  // Hashing and comparing names whatever the case of their ASCII letters.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;
  struct Section {
    std::optional<Line> header;  // none for the lines before the first header
    std::vector<Line> lines;
    NameIndex entries;  // trimmed name -> position in `lines`, the first of duplicates
  };

  void AddLine(Line line);
  Line* LastLine();
  std::string_view AddedEnding(const Line* before, bool blank, const Line* after) const;
  void EndLastLine();
  Section& AddSection(std::string_view name);
  void AddEntry(Section& section, std::string_view entry, std::string_view value);

  ProfileEncoding encoding_ = ProfileEncoding::Bytes;
  std::string oddByte_;            // the odd last byte of a UTF-16 file, kept as it was
  std::string_view lineEnding_;    // one of the line-ending constants
  std::vector<Section> sections_;  // the first is the section "", the lines before any header
  NameIndex sectionIndex_;  // trimmed name -> position in `sections_`, the first of duplicates
};

}  // namespace rt
