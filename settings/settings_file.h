#pragma once
// The program's profile (INI) file: single entries, one comma-separated field of an entry, and
// whole lists of queue records stored as a count entry plus numbered entries. While started, it
// holds the list of written sections, which Start reads and Stop writes back. Texts that do not
// fit are cut without notice, never inside a UTF-8 character.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/data/queue.h"
#include "runtime/profile/profile.h"

// One written section. Nothing interprets the texts: they are the three fields of a list entry,
// each holding at most 99 characters.
struct SectorRecord {
  static constexpr std::size_t kTextLength = 99;

  std::string FAMILY = {};
  std::string ITEM = {};
  std::string TYPE = {};
};

// A text field of a queue's record buffer as ReadList and WriteList name it, with the most
// characters it holds: a longer text is cut to that when it is read and when it is written. A
// field without text is absent.
struct TextField {
  std::string* text = nullptr;
  std::size_t capacity = 0;
};

class SettingsFile {
 public:
  virtual ~SettingsFile() = default;

  std::string FILENAME = {};  // passed unchanged to every profile call
  std::unique_ptr<rt::Queue<SectorRecord>> SECTORS = {};

  // Called by Start once FILENAME and SECTORS are set, before the list is read.
  virtual void OnStart();
  // Called by start-up after the main window has closed, before Stop.
  virtual void OnShutdown();

  // Begins work on the file and reads the list of written sections.
  void Start(std::string_view file);
  // Writes the list of written sections back and releases it. Follows a Start.
  void Stop();

  // The entry's text (at most 999 characters); "---Unknown---" when the file, the section or the
  // entry is missing.
  std::string ReadEntry(std::string_view section, std::string_view entry) const;
  // The n-th comma-separated field of the entry, counted from 1 (0 also selects the first); an
  // empty text for a field beyond the last comma. Spaces are kept.
  std::string ReadField(std::string_view section, std::string_view entry, std::uint8_t n) const;
  // Appends the list's records to the queue: for each, the given fields of the buffer are set
  // from its entry and the buffer is added. The buffer is not cleared between records, so a field
  // not given keeps what it held. The count is a whole number from 0 to 65,535, which may carry a
  // sign and blanks around it ("+2", " 2 "); any other count reads as none.
  template <class Record>
  void ReadList(std::string_view section, std::string_view name, rt::Queue<Record>& queue,
                TextField first, TextField second = {}, TextField third = {}) const;
  void WriteEntry(std::string_view section, std::string_view entry, std::string_view value) const;
  // Writes the queue's count and one entry per record holding the given fields, each as the
  // field holds it, joined by commas. Of a longer queue the first 65,535 records are written.
  // Entries numbered above the count, left by a longer list, stay: the count bounds the reading.
  template <class Record>
  void WriteList(std::string_view section, std::string_view name, rt::Queue<Record>& queue,
                 TextField first, TextField second = {}, TextField third = {}) const;

 private:
  static constexpr std::int32_t kMostListRecords = 65535;

  // The names of a list's entries in order (name_1, name_2, ...), made in one buffer whose number
  // is counted up in place: a list reads and writes its entries in that order.
  class ListEntryNames {
   public:
    explicit ListEntryNames(std::string_view name);
    // The name of the entry after the one before (of the first at the first call).
    std::string_view Next();

   private:
    std::string text_;
    std::size_t prefix_ = 0;
  };

  // The n-th comma-separated field of a value, as ReadField picks it.
  static std::string_view Field(std::string_view value, std::uint8_t n);
  // A list's entry value, made in a buffer that the next record reuses.
  static std::string_view ListValue(std::string& buffer, TextField first, TextField second,
                                    TextField third);
  // ReadEntry into a text that the next read reuses.
  void ReadEntryInto(std::string& value, std::string_view section, std::string_view entry) const;
  // The same, of the section a list's run of calls is on.
  static void ReadEntryInto(std::string& value, rt::ProfileSection& list, std::string_view entry);
  static std::int32_t ReadCount(rt::ProfileSection& list, std::string_view name);
  // Reads one list entry into `value` and sets the fields from it.
  static void ReadListEntry(rt::ProfileSection& list, std::string_view entry, std::string& value,
                            TextField first, TextField second, TextField third);
};

template <class Record>
void SettingsFile::ReadList(std::string_view section, std::string_view name,
                            rt::Queue<Record>& queue, TextField first, TextField second,
                            TextField third) const {
  rt::ProfileSection list(section, FILENAME);
  const std::int32_t count = ReadCount(list, name);
  ListEntryNames entries(name);
  std::string value;
  for (std::int32_t number = 1; number <= count; ++number) {
    ReadListEntry(list, entries.Next(), value, first, second, third);
    rt::QueueAdd(queue);
  }
}

template <class Record>
void SettingsFile::WriteList(std::string_view section, std::string_view name,
                             rt::Queue<Record>& queue, TextField first, TextField second,
                             TextField third) const {
  const std::int32_t count = std::min(rt::QueueCount(queue), kMostListRecords);
  rt::ProfileSection list(section, FILENAME);
  list.Put(name, std::to_string(count));
  ListEntryNames entries(name);
  std::string value;
  for (std::int32_t number = 1; number <= count; ++number) {
    rt::QueueGetAt(queue, number);
    const std::string_view entry = entries.Next();
    const std::string_view line = ListValue(value, first, second, third);
    // Room for the list's lines, guessed from the first: "name_n=value" and a line ending.
    if (number == 1) list.Reserve(count, count * (entry.size() + line.size() + 4));
    list.PutDistinct(entry, line);
  }
}
