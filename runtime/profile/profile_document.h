#pragma once
// One profile (INI) file held in memory: its lines as they were read, with an index of sections
// and entries, so that reading or writing one entry costs the same however large the file is.
//
// The rules are those of Windows profile files. Section and entry names match whatever the case
// of their ASCII letters and are trimmed of surrounding blanks; a value is trimmed and read
// without a matching pair of " or ' around it; a line whose first non-blank character is ';' is
// a comment; of duplicate sections or entries the first counts. Lines may end in LF, CRLF or CR;
// a UTF-8 byte-order mark is skipped and kept. A line whose first non-blank character is '[' is a
// section header (its name ends at the first ']', or with the line); any other line holding '='
// is an entry named by what comes before the first '='. Lines before the first header belong to
// no section. Anything else is kept as it is.
//
// Writing changes only the line of the entry written: a new entry goes after the last non-blank
// line of its section, a new section at the end of the file. Every other byte stays.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

// Whether a write of this section, entry and value may go into a file: no line break or NUL
// anywhere, no ']' in the section, no '=' in the entry and no entry starting with '[' or ';'.
// Anything else could add lines that the file's reader would take for something else.
bool ProfileWriteAllowed(std::string_view section, std::string_view entry, std::string_view value);

class ProfileDocument {
 public:
  // `lineEnding` (LF, CRLF or CR) ends the lines a write adds when the file has no line ending of
  // its own.
  explicit ProfileDocument(std::string_view bytes = {}, std::string_view lineEnding = "\n");

  // The entry's value, or nothing when the section or the entry is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view entry) const;
  // Sets the entry, adding it (and its section) when missing. The write must be allowed.
  void Put(std::string_view section, std::string_view entry, std::string_view value);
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
    Line header;
    std::vector<Line> lines;
    NameIndex entries;  // trimmed name -> position in `lines`, the first of duplicates
  };

  void AddLine(Line line);
  Line* LastLine();
  void EndLastLine();
  Section& AddSection(std::string_view name);
  void AddEntry(Section& section, std::string_view entry, std::string_view value);

  bool byteOrderMark_ = false;
  std::string_view lineEnding_;  // one of the line-ending constants
  std::vector<Line> preamble_;   // lines before the first section header
  std::vector<Section> sections_;
  NameIndex sectionIndex_;  // trimmed name -> position in `sections_`, the first of duplicates
};

}  // namespace rt
