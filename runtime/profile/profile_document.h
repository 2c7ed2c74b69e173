#pragma once
// One profile (INI) file held in memory: its lines as they were read, with an index of sections
// and entries, so that reading or writing one entry costs the same however large the file is.
//
// The rules are those of Windows profile files, as the system's own profile calls read them.
// Section and entry names match whatever the case of their ASCII letters and are trimmed of
// surrounding blanks (space, tab, vertical tab, form feed and ^Z); a value is trimmed and read
// without a matching pair of " or ' around it. A line whose first non-blank character is '[' and
// that holds a ']' is a section header, named by what lies between the '[' and the line's last
// ']'; any other line that is not blank is an entry, named by what comes before its first '=', or
// by the whole line when it holds no '=': such a name has no value and reads as missing, and a
// write to it gives it one. So a ';' line is a comment that only a name starting with ';' reaches.
// Lines before the first header form the section "". Of duplicate sections or entries the first
// counts. A NUL byte ends a name or value, as the system's calls see texts that end there: the
// text is trimmed, then cut at the NUL, and only then is a value's pair of quotes taken off; the
// bytes after the NUL stay in the file. Lines may end in LF, CRLF or CR. A file starting with a
// UTF-16 byte-order mark is UTF-16 in that byte order and stays so (see profile_encoding.h); a
// UTF-8 mark is skipped and kept.
//
// Writing changes only the line of the entry written: a new entry goes after the last non-blank
// line of its section (for the section "" that may be the file's very start), a new section at the
// end of the file. Every other byte stays, and every line stays a line of its own: an added line
// never ends so that its ending and a neighbour's read back as one CRLF.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/profile/profile_encoding.h"
#include "runtime/profile/profile_platform.h"

namespace rt {

// Whether a write of this section, entry and value may go into a file: no line break or NUL
// anywhere, no '=' in the entry, no ']' in the entry or value when the entry starts with '[', and
// in the section before the first header ("") no entry starting with a byte-order mark's bytes.
// Anything else could add lines, or a mark, that the file's reader would take for something else;
// what is allowed reads back exactly, here and on the system.
bool ProfileWriteAllowed(std::string_view section, std::string_view entry, std::string_view value);
// The same in two parts, for many writes into one section: the section's own part, and the
// entry's and value's part in a section that is (`beforeHeaders`) or is not the section "".
bool ProfileSectionWriteAllowed(std::string_view section);
bool ProfileEntryWriteAllowed(bool beforeHeaders, std::string_view entry, std::string_view value);
// Whether a section so named is the section before the first header ("").
bool ProfileSectionBeforeHeaders(std::string_view section);

// What a read answers for its fallback: the text up to a NUL, less its trailing spaces and one
// matching pair of " or ' around it, as the system's calls treat the default they are given.
std::string_view ProfileFallback(std::string_view fallback);

// The file's text stays in one buffer as it was read, and each line is a place in it; a line that
// a write changes or adds has a text of its own. Names are found through a table of each section's
// entry lines, so a file costs a few tens of bytes per line beyond its own size.
class ProfileDocument {
 public:
  // Where an entry stands: its section and its line there. An entry keeps its place while lines
  // are added, since they go before a section's trailing blank lines only.
  struct Place {
    std::uint32_t section = 0;
    std::uint32_t line = 0;
  };

  // `lineEnding` (LF, CRLF or CR) ends the lines a write adds when the file has no line ending of
  // its own.
  explicit ProfileDocument(std::string bytes = {}, std::string_view lineEnding = "\n");

  // Sets `value` to the entry's value and answers true, or answers false when the section or the
  // entry is missing. `value` keeps its room, so reading many entries into one text allocates
  // little.
  bool Get(std::string_view section, std::string_view entry, std::string& value) const;
  // Sets the entry, adding it (and its section) when missing, and answers its place. The write
  // must be allowed. Answers nothing, and changes nothing, when the file's encoding cannot hold the
  // texts (a UTF-16 file holds only well-formed UTF-8).
  std::optional<Place> Put(std::string_view section, std::string_view entry,
                           std::string_view value);
  // Get and Put for a run of calls on one section, which is found once: by its number, which
  // FindSection answers or a Put's place gives. A number stays valid until the document is
  // replaced. PutIn checks only the entry and value against the file's encoding.
  std::optional<std::uint32_t> FindSection(std::string_view section) const;
  bool GetIn(std::uint32_t section, std::string_view entry, std::string& value) const;
  std::optional<Place> PutIn(std::uint32_t section, std::string_view entry, std::string_view value);
  // A list writes a run of entries whose names differ from one another: the run begins with
  // BeginDistinctNames, and each of its writes is a PutDistinctIn, which looks for the name among
  // the entries from before the run only. The entries it adds go into the section's table of
  // names once a lookup needs them: a list written and then read in order needs no table.
  void BeginDistinctNames(std::uint32_t section);
  std::optional<Place> PutDistinctIn(std::uint32_t section, std::string_view entry,
                                     std::string_view value);
  // Makes room for `entries` more entries in the section and `bytes` more bytes of their lines,
  // so that a list written into it does not grow its lines step by step.
  void Reserve(std::uint32_t section, std::size_t entries, std::size_t bytes);
  // Writes the entry that stands at `place` in `other` into this document, as Put would, and
  // answers its place here.
  std::optional<Place> PutFrom(const ProfileDocument& other, Place place);
  // The file's bytes.
  std::string Bytes() const;
  // Writes the file's bytes into `file`, a piece at a time.
  void WriteTo(ProfileNewFile& file) const;
  // Whether a write changed the bytes since the file was read, or since MarkSaved: a save of a
  // document that no write changed would put the same bytes on disk again.
  bool Changed() const { return changed_; }
  // Takes the bytes as they are now for the file's own, once they are on disk.
  void MarkSaved() { changed_ = false; }

 private:
  struct Line {
    std::size_t start = 0;  // in text_, or in written_ when `written`
    std::uint32_t length = 0;
    std::uint8_t ending = 0;  // the index of its ending in kEndings; 0 for a last line without one
    bool written = false;
    bool indexed = false;  // the entry line that its section's table finds for its name
  };
  // The entry lines of a section by name, whatever the case of their ASCII letters: an open
  // addressing table of line positions, the first of duplicates.
  struct Slot {
    std::uint32_t line = 0;  // position + 1; 0 for an empty slot
    std::uint32_t hash = 0;
  };
  static constexpr std::uint32_t kAllIndexed = -1;
  struct Section {
    std::optional<Line> header;  // none for the lines before the first header
    std::string name;            // as the header gives it, trimmed and cut at a NUL
    std::vector<Line> lines;
    // A power of two in size, at most three quarters full. It holds the entry lines before
    // `unindexedFrom`; the `indexed` ones from there on, added by PutDistinctIn, go into it at
    // the next lookup (IndexAdded).
    mutable std::vector<Slot> entries;
    mutable std::size_t entryCount = 0;
    mutable std::uint32_t unindexedFrom = kAllIndexed;
    mutable std::uint64_t nameLengths = 0;  // LengthBit of each name the table holds, together
    mutable std::uint32_t lastFound = -1;   // the position of the entry found last
  };
  // An entry line found for a name: its position in its section and its parts.
  struct Found {
    std::uint32_t position = 0;
    std::string_view name;      // as the line spells it
    std::string_view rawValue;  // everything after its '='
    bool valued = false;        // false for a name without '=', which reads as missing
  };
  // What a probe of a section's table found, and the empty slot where it stopped: the slot that a
  // new entry of that name takes, so that adding one needs no second probe.
  struct Lookup {
    std::optional<Found> found;
    std::size_t freeSlot = 0;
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

  std::string_view SectionName(std::size_t position) const;
  // The section of a name already trimmed and cut at a NUL.
  std::optional<std::size_t> FindSectionNamed(std::string_view name) const;
  bool GetEntry(const Section& section, std::string_view entry, std::string& value) const;
  // `distinct`: a write of PutDistinctIn.
  Place PutEntry(Section& section, std::string_view entry, std::string_view value, bool distinct);
  std::string_view Text(const Line& line) const;
  std::string_view Ending(const Line& line) const;
  // Gives the line the text made of `parts`, kept in written_.
  void SetText(Line& line, std::initializer_list<std::string_view> parts);
  // Gives the line the text of an entry with this name and value.
  void SetEntryText(Line& line, std::string_view name, std::string_view value);
  // Makes the line's text the `length` bytes at `start` in written_.
  void Written(Line& line, std::size_t start, std::size_t length);
  void DropUnusedTexts();
  std::optional<Found> NextEntry(const Section& section, std::string_view name) const;
  // Looks the name up in the section's table, which first takes the entries that PutDistinctIn
  // added unless `addedToo` is false.
  Lookup FindEntry(const Section& section, std::string_view name, std::uint32_t hash,
                   bool addedToo = true) const;
  // Enters the line at `position`, whose name has `nameLength` characters, into the table, at
  // `freeSlot` unless the table must grow first.
  static void IndexEntry(const Section& section, std::uint32_t hash, std::uint32_t position,
                         std::size_t freeSlot, std::size_t nameLength);
  // One bit for each length of name up to 62, and one for the longer ones.
  static std::uint64_t LengthBit(std::size_t length);
  // Enters the entries that PutDistinctIn added into the table.
  void IndexAdded(const Section& section) const;
  // Gives the section's table `slots` slots (a power of two) with the entries it holds.
  static void Rehash(const Section& section, std::size_t slots);
  void AddLine(Line line);
  Line* LastLine();
  std::uint8_t AddedEnding(const Line* before, bool blank, const Line* after) const;
  void EndLastLine();
  Section& AddSection(std::string_view name);
  // Adds the entry, whose name hashes to `hash` and which the table's probe found missing at
  // `freeSlot`, to the section; answers its position.
  std::uint32_t AddEntry(Section& section, std::string_view entry, std::string_view value,
                         std::uint32_t hash, std::size_t freeSlot, bool distinct);

  ProfileEncoding encoding_ = ProfileEncoding::Bytes;
  std::string oddByte_;            // the odd last byte of a UTF-16 file, kept as it was
  std::string text_;               // the file's text as read (after its mark)
  std::size_t textStart_ = 0;      // where the text starts in text_
  std::string written_;            // the texts of lines that writes changed or added
  std::size_t unused_ = 0;         // how much of written_ no line uses any more
  std::uint8_t lineEnding_ = 0;    // the index of the ending of added lines in kEndings
  bool mayHoldNul_ = false;        // a NUL may cut a name or value (written lines hold none)
  bool changed_ = false;           // a line's text was changed or added (see Changed)
  std::vector<Section> sections_;  // the first is the section "", the lines before any header
  // Trimmed name -> position in `sections_`, the first of duplicates.
  std::unordered_map<std::string, std::size_t, NameHash, NameEqual> sectionIndex_;
  mutable std::size_t lastSection_ = 0;  // the section found last, tried first
};

}  // namespace rt
