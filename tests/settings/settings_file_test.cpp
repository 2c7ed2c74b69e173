// The settings file against a real profile file in a temporary folder.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/profile/profile.h"
#include "tests/support/new_file_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives SettingsFile against a profile file in a temporary folder and checks the bytes on disk or
// what a later read returns. Start sets the file name, creates the SECTORS queue and reads the
// list into it; Stop writes the list back and disposes of the queue. A list is stored as a count
// entry plus numbered entries of comma-separated fields. Tests that dispose of the queue
// themselves leave without writing the list. Writes are gathered in memory, so the file is looked
// at only after a flush.
constexpr const char* kSection = "__Dont_Touch_Me__";

class SettingsFileTest : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so pending writes are flushed while the
  // temporary folder still exists.
  void TearDown() override { rt::ProfileFlush(); }

  // The file's bytes once every gathered write is on disk.
  std::string OnDisk() {
    rt::ProfileFlush();
    return folder.Read("kavrin.INI");
  }
  // Walks the stored records directly, leaving the queue's buffer and pointer as they were.
  std::vector<std::vector<std::string>> Sectors(const SettingsFile& settings) {
    std::vector<std::vector<std::string>> records;
    for (const SectorRecord& r : settings.SECTORS->records) {
      records.push_back({r.FAMILY, r.ITEM, r.TYPE});
    }
    return records;
  }
  void AddSector(SettingsFile& settings, const char* family, const char* item, const char* type) {
    settings.SECTORS->buffer = {family, item, type};
    rt::QueueAdd(*settings.SECTORS);
  }

  // Must stay above `file`, whose initialiser uses it: members are initialised in the order they
  // are declared.
  TempFolder folder;
  std::string file = folder.Name("kavrin.INI");
};

// The file does not exist yet. Starting gives an empty queue rather than an error, and stopping
// writes the count but no numbered entry.
TEST_F(SettingsFileTest, AFirstRunWritesOnlyAnEmptyList) {
  SettingsFile settings;
  settings.Start(file);
  EXPECT_EQ(settings.FILENAME, file);
  ASSERT_NE(settings.SECTORS, nullptr);
  EXPECT_EQ(rt::QueueCount(*settings.SECTORS), 0);
  settings.OnShutdown();
  settings.Stop();
  EXPECT_EQ(settings.SECTORS, nullptr);
  EXPECT_EQ(OnDisk(), NewFileLines({"[__Dont_Touch_Me__]", "Sectors=0"}));
}

TEST_F(SettingsFileTest, AListRoundTripsThroughTheFile) {
  SettingsFile first;
  first.Start(file);
  AddSector(first, "a", "b", "c");
  AddSector(first, "d", "", "f");
  first.Stop();
  EXPECT_EQ(OnDisk(), NewFileLines({"[__Dont_Touch_Me__]", "Sectors=2", "Sectors_1=a,b,c",
                                    "Sectors_2=d,,f"}));

  SettingsFile second;
  second.Start(file);
  // The empty middle field comes back as an empty string: "d,,f" still splits into three fields.
  EXPECT_EQ(Sectors(second),
            (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d", "", "f"}}));
  second.Stop();
}

TEST_F(SettingsFileTest, TheCountBoundsTheReadingAndEntriesAboveItStay) {
  const std::string written =
      "[__Dont_Touch_Me__]\nSectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n"
      "Sectors_3=g,h,i\nSectors_4=j,k,l\n";
  folder.Write("kavrin.INI", written);
  SettingsFile settings;
  settings.Start(file);
  EXPECT_EQ(Sectors(settings),
            (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d", "e", "f"}}));
  // Stopping rewrites the two entries with the same text and leaves entries 3 and 4 alone, so the
  // bytes do not change.
  settings.Stop();
  EXPECT_EQ(OnDisk(), written);

  // Writing a shorter list leaves the longer list's last entries in place.
  settings.Start(file);
  rt::QueueFree(*settings.SECTORS);
  AddSector(settings, "x", "y", "z");
  settings.Stop();
  EXPECT_EQ(OnDisk(),
            "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=x,y,z\nSectors_2=d,e,f\n"
            "Sectors_3=g,h,i\nSectors_4=j,k,l\n");
}

TEST_F(SettingsFileTest, CommasInFieldsShiftTheFieldsAndLongFieldsAreCut) {
  SettingsFile settings;
  settings.Start(file);
  AddSector(settings, "x,y", "z", "w");
  AddSector(settings, std::string(150, 'f').c_str(), "i", "t");
  settings.Stop();
  settings.Start(file);
  // Commas are not escaped: "x,y", "z", "w" is stored as x,y,z,w and read back as x, y, z, losing
  // the w. The 150-character field comes back with 99.
  EXPECT_EQ(Sectors(settings), (std::vector<std::vector<std::string>>{
                                   {"x", "y", "z"}, {std::string(99, 'f'), "i", "t"}}));
  settings.Stop();
}

// Each field ends at the first comma after it, wherever the commas stand: every pair of places
// in a value of 24 characters, the last field running to the end.
TEST_F(SettingsFileTest, ListFieldsEndAtTheirCommasWhereverTheyStand) {
  const std::string letters = "abcdefghijklmnopqrstuvwx";
  std::string bytes;
  std::vector<std::vector<std::string>> expected;
  for (std::size_t first = 0; first <= letters.size(); ++first) {
    for (std::size_t second = first; second <= letters.size(); ++second) {
      const std::string value = letters.substr(0, first) + "," +
                                letters.substr(first, second - first) + "," +
                                letters.substr(second);
      bytes += "Sectors_" + std::to_string(expected.size() + 1) + "=" + value + "\n";
      expected.push_back({letters.substr(0, first), letters.substr(first, second - first),
                          letters.substr(second)});
    }
  }
  folder.Write("kavrin.INI", std::string("[") + kSection + "]\nSectors=" +
                                 std::to_string(expected.size()) + "\n" + bytes);
  SettingsFile settings;
  settings.Start(file);
  EXPECT_EQ(Sectors(settings), expected);
  settings.Stop();
}

// A field holds at most 99 characters, so the list entry is written as the field would hold it;
// no cut ends inside a UTF-8 character.
TEST_F(SettingsFileTest, WriteListCutsEachFieldToWhatItHolds) {
  const std::string euro = "\xE2\x82\xAC";
  SettingsFile settings;
  settings.Start(file);
  AddSector(settings, std::string(150, 'f').c_str(), "i", "t");
  // The euro sign takes three bytes. 97 + 3 and 98 + 3 pass the limit of 99, so the whole sign is
  // dropped; 96 + 3 fits exactly, and only the z is lost.
  AddSector(settings, (std::string(97, 'a') + euro).c_str(), (std::string(98, 'b') + euro).c_str(),
            (std::string(96, 'c') + euro + "z").c_str());
  settings.Stop();
  // Reads the raw entry through the profile functions, since ReadList cuts fields too and would
  // hide a missing cut in the writing.
  EXPECT_EQ(rt::ProfileGet(kSection, "Sectors_1", "", file), std::string(99, 'f') + ",i,t");
  EXPECT_EQ(rt::ProfileGet(kSection, "Sectors_2", "", file),
            std::string(97, 'a') + "," + std::string(98, 'b') + "," + std::string(96, 'c') + euro);
}

// Every other cut keeps whole characters too: what a read keeps of a value and of a field, and
// the file's name.
TEST_F(SettingsFileTest, ReadsAndTheFileNameKeepWholeCharacters) {
  const std::string e = "\xC3\xA9";
  SettingsFile settings;
  // Reading and writing entries needs only the file name, so Start is not called.
  settings.FILENAME = file;
  // 998 bytes and a two-byte character make 1000. A cut at 999 would split the character, so it is
  // left out altogether; the 98 + 2 bytes of the list field below meet the limit of 99 in the same
  // way.
  settings.WriteEntry("S", "long", std::string(998, 'v') + e);
  EXPECT_EQ(settings.ReadEntry("S", "long"), std::string(998, 'v'));

  auto queue = rt::QueueNew<SectorRecord>();
  settings.WriteEntry("L", "List", "1");
  settings.WriteEntry("L", "List_1", std::string(98, 'x') + e);
  settings.ReadList("L", "List", *queue, {&queue->buffer.FAMILY, SectorRecord::kTextLength});
  EXPECT_EQ(queue->buffer.FAMILY, std::string(98, 'x'));

  // The folder's own length is subtracted so that the path is 258 bytes plus the two-byte
  // character, 260 in all. The limit is 259, which falls inside that character, so 258 remain.
  settings.Start(folder.Name(std::string(258 - folder.Name("").size(), 'n') + e));
  EXPECT_EQ(settings.FILENAME, folder.Name(std::string(258 - folder.Name("").size(), 'n')));
  rt::QueueDispose(settings.SECTORS);
}

struct FieldCase {
  const char* value;  // nullptr: no such entry
  std::uint8_t n;
  const char* expected;
};

// Fields count from 1, and 0 is treated as 1. A number past the last field gives an empty text,
// and blanks are kept, as in " b". A missing entry reads as the text ---Unknown---, which is a
// value of one field, so its field 2 is empty.
const FieldCase kFieldCases[] = {
    // value        n   expected
    {"a, b,c", 0, "a"},
    {"a, b,c", 1, "a"},
    {"a, b,c", 2, " b"},
    {"a, b,c", 3, "c"},
    {"a, b,c", 4, ""},
    {"a, b,c", 255, ""},
    {"whole", 1, "whole"},
    {"whole", 2, ""},
    {"a,,c", 2, ""},
    {",x", 1, ""},
    {",x", 2, "x"},
    {"x,", 2, ""},
    {nullptr, 1, "---Unknown---"},
    {nullptr, 2, ""},
};

TEST_F(SettingsFileTest, ReadFieldPicksOneCommaSeparatedField) {
  SettingsFile settings;
  settings.FILENAME = file;
  for (const FieldCase& c : kFieldCases) {
    if (c.value != nullptr) settings.WriteEntry("S", "e", c.value);
    const char* entry = c.value != nullptr ? "e" : "missing";
    EXPECT_EQ(settings.ReadField("S", entry, c.n), c.expected)
        << (c.value ? c.value : "(missing)") << " field " << int{c.n};
  }
}

TEST_F(SettingsFileTest, ReadEntryKeepsAtMost999Characters) {
  SettingsFile settings;
  settings.FILENAME = file;
  std::string value(1500, 'v');
  // Marks the 999th character, the last one that may be kept.
  value[998] = 'L';
  settings.WriteEntry("S", "long", value);
  EXPECT_EQ(settings.ReadEntry("S", "long"), value.substr(0, 999));
  EXPECT_EQ(settings.ReadEntry("S", "absent"), "---Unknown---");
  EXPECT_EQ(settings.ReadEntry("Absent", "long"), "---Unknown---");
}

TEST_F(SettingsFileTest, ACountReadsAsTheNumberItsTextBeginsWithOrAsAnEmptyList) {
  const struct {
    const char* count;  // nullptr: no count entry
    // A count outside 0 to 65535 gives an empty list; it is not brought down to the limit. So
    // 65535.9 reads as 65535, while 65536 and 7e4, which is 70000, give no records.
    std::int32_t records;
  } cases[] = {
      // count        records
      {nullptr, 0},
      {"", 0},
      {"abc", 0},
      {"-1", 0},
      {"65536", 0},
      {"99999999", 0},
      {"99999999999999999999999", 0},
      {"3", 3},
      {" 3 ", 3},
      {"+2", 2},
      {"\" 2 \"", 2},  // quoted, so the blanks reach the count
      {"\"\t+2\t\"", 2},
      {"0002", 2},
      {"+", 0},
      {"+-2", 0},
      {"++2", 0},
      {"+ 2", 0},
      {".", 0},
      {"0x2", 0},
      // The number the text begins with, as the runtime converts text to a whole number.
      {"2.0", 2},
      {"2.5", 2},
      {"2.999", 2},
      {".5", 0},
      {"-0.5", 0},
      {"2abc", 2},
      {"2 3", 2},
      {"1e1", 10},
      {"4e4", 40000},
      {"7e4", 0},
      {"65535.9", 65535},
      {"-65536.5", 0},
  };
  for (const auto& c : cases) {
    std::string bytes = "[__Dont_Touch_Me__]\n";
    if (c.count != nullptr) bytes += "Sectors=" + std::string(c.count) + "\n";
    // The file holds three entries whatever the count says. A higher count still adds a record for
    // each number it covers, which is how 4e4 gives 40000.
    folder.Write("kavrin.INI", bytes + "Sectors_1=a\nSectors_2=b\nSectors_3=c\n");
    SettingsFile settings;
    settings.Start(file);
    EXPECT_EQ(rt::QueueCount(*settings.SECTORS), c.records) << (c.count ? c.count : "(missing)");
    // Disposes of the queue instead of calling Stop, so the list is not written back.
    rt::QueueDispose(settings.SECTORS);
    rt::ProfileFlush();  // as the end of a run does
  }
}

TEST_F(SettingsFileTest, AnEntryTheCountNamesButTheFileLacksReadsAsUnknown) {
  folder.Write("kavrin.INI", "[__Dont_Touch_Me__]\nSectors=1\n");
  SettingsFile settings;
  settings.Start(file);
  // The placeholder for a missing entry is split like any other value: it fills the first field
  // and leaves the others empty.
  EXPECT_EQ(Sectors(settings), (std::vector<std::vector<std::string>>{{"---Unknown---", "", ""}}));
  rt::QueueDispose(settings.SECTORS);
}

TEST_F(SettingsFileTest, ReadListAppendsAndKeepsFieldsThatAreNotGiven) {
  folder.Write("kavrin.INI", "[L]\nList=2\nList_1=one,x\nList_2=two,y\n");
  SettingsFile settings;
  settings.FILENAME = file;
  auto queue = rt::QueueNew<SectorRecord>();
  queue->buffer = {"before", "kept", "kept too"};
  rt::QueueAdd(*queue);
  // Only FAMILY is passed, so the second field of each entry is ignored. ITEM and TYPE stay as the
  // buffer had them and are added with each new record.
  settings.ReadList("L", "List", *queue, {&queue->buffer.FAMILY, SectorRecord::kTextLength});
  ASSERT_EQ(rt::QueueCount(*queue), 3);
  rt::QueueGetAt(*queue, 3);
  EXPECT_EQ(queue->buffer.FAMILY, "two");
  EXPECT_EQ(queue->buffer.ITEM, "kept");
  EXPECT_EQ(queue->buffer.TYPE, "kept too");
}

// A record whose fields hold more than a list entry may.
struct WideRecord {
  std::string A = {};
  std::string B = {};
  std::string C = {};
};

TEST_F(SettingsFileTest, WriteListCutsValuesTo4999CharactersAndListsTo65535Records) {
  SettingsFile settings;
  settings.FILENAME = file;
  auto wide = rt::QueueNew<WideRecord>();
  wide->buffer = {std::string(2000, 'a'), std::string(2000, 'b'), std::string(2000, 'c')};
  rt::QueueAdd(*wide);
  // The fields point into the queue's buffer, so WriteList sees each record's values as it reads
  // that record into the buffer.
  const TextField a{&wide->buffer.A, 2000}, b{&wide->buffer.B, 2000}, c{&wide->buffer.C, 2000};
  settings.WriteList("W", "Wide", *wide, a, b, c);
  // 2000 + 1 + 2000 + 1 leaves 997 of the 4999 characters for the third field.
  const std::string expected =
      std::string(2000, 'a') + "," + std::string(2000, 'b') + "," + std::string(997, 'c');
  const std::string written = rt::ProfileGet("W", "Wide_1", "", file);
  EXPECT_EQ(written.size(), 4999u);
  // Compared inside EXPECT_TRUE, so a failure does not print two strings of 4999 characters.
  EXPECT_TRUE(written == expected);

  auto many = rt::QueueNew<SectorRecord>();
  // One record more than a list can hold. Each record's text is its own position, so an entry
  // written or read under the wrong number shows at once.
  for (int i = 1; i <= 65536; ++i) {
    many->buffer.FAMILY = std::to_string(i);
    rt::QueueAdd(*many);
  }
  settings.WriteList("M", "Many", *many, {&many->buffer.FAMILY, SectorRecord::kTextLength});
  EXPECT_EQ(settings.ReadEntry("M", "Many"), "65535");
  EXPECT_EQ(settings.ReadEntry("M", "Many_65535"), "65535");
  EXPECT_EQ(settings.ReadEntry("M", "Many_65536"), "---Unknown---");
  // Entry names count up through every carry, when written and when read.
  for (const std::string number : {"9", "10", "99", "100", "9999", "10000"}) {
    EXPECT_EQ(settings.ReadEntry("M", "Many_" + number), number);
  }
  auto read = rt::QueueNew<SectorRecord>();
  settings.ReadList("M", "Many", *read, {&read->buffer.FAMILY, SectorRecord::kTextLength});
  ASSERT_EQ(rt::QueueCount(*read), 65535);
  for (const std::int32_t number : {9, 10, 100, 10000, 65535}) {
    rt::QueueGetAt(*read, number);
    EXPECT_EQ(read->buffer.FAMILY, std::to_string(number));
  }
}

// A specialisation that records what OnStart saw.
class WatchedSettings : public SettingsFile {
 public:
  void OnStart() override {
    sawFileName = FILENAME;
    sawQueue = SECTORS != nullptr;
    // Added before the list is read, and reading appends, so this record comes ahead of those from
    // the file.
    SECTORS->buffer = {"from", "on", "start"};
    rt::QueueAdd(*SECTORS);
  }
  std::string sawFileName;
  bool sawQueue = false;
};

TEST_F(SettingsFileTest, OnStartRunsWithTheFileAndQueueSetBeforeTheListIsRead) {
  folder.Write("kavrin.INI", "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c\n");
  WatchedSettings settings;
  // The name is far too long and is cut to 259 characters. OnStart sees the cut name, so the cut
  // happens before it runs.
  settings.Start(file + std::string(300, 'x'));
  EXPECT_EQ(settings.FILENAME.size(), 259u);
  EXPECT_EQ(settings.sawFileName, settings.FILENAME);
  EXPECT_TRUE(settings.sawQueue);
  rt::QueueDispose(settings.SECTORS);

  // The same object can be started again once its queue is disposed of. This time the name is the
  // real file's, so its record follows the one OnStart added.
  settings.Start(file);
  EXPECT_EQ(Sectors(settings),
            (std::vector<std::vector<std::string>>{{"from", "on", "start"}, {"a", "b", "c"}}));
  rt::QueueDispose(settings.SECTORS);
}

TEST_F(SettingsFileTest, AValueWithALineBreakIsNotWritten) {
  folder.Write("kavrin.INI", "[S]\nk=old\n");
  SettingsFile settings;
  settings.FILENAME = file;
  // Written as it stands, this value would put a section header and another entry into the file.
  // The whole write is dropped rather than cut at the line break, so the old value remains.
  settings.WriteEntry("S", "k", "new\n[Injected]\nx=1");
  EXPECT_EQ(settings.ReadEntry("S", "k"), "old");
  EXPECT_EQ(OnDisk(), "[S]\nk=old\n");
}

}  // namespace
