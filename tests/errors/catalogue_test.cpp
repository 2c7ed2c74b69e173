/*
 * Tests how ErrorReporter turns a byte table of error entries into the ERRORS queue and how an
 * entry is then found by its id. CatalogueTest cases begin with the forty built-in entries, and
 * their Load calls append rows after those. The MalformedTable cases make an empty queue by hand
 * and pass raw bytes to LoadCatalogue, to check where it stops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "errors/built_in_catalogue.h"
#include "reporter_fixture.h"

namespace {

using CatalogueTest = ReporterFixture<>;

// Positions count from 1. The reference is to the queue's one buffer, which the next read fills
// anew, so a test that keeps an entry copies it first.
const CatalogueRecord& Entry(ErrorReporter& reporter, std::int32_t position) {
  rt::QueueGetAt(*reporter.ERRORS, position);
  return reporter.ERRORS->buffer;
}

// Ids and positions are unrelated: id 27 is stored first and id 8 nineteenth. Position 1 matters
// beyond the order, as a failed lookup ends there.
TEST_F(CatalogueTest, StartLoadsTheFortyBuiltInEntriesInStoredOrder) {
  ASSERT_EQ(rt::QueueCount(*reporter.ERRORS), 40);
  EXPECT_EQ(rt::QueueCount(*reporter.PROCNAMES), 0);

  const auto first = Entry(reporter, 1);
  EXPECT_EQ(first.ID, 27);
  EXPECT_EQ(first.FATALITY, VerdictStop);
  EXPECT_EQ(first.TITLE, "Invalid Key");
  EXPECT_EQ(first.MESSAGE, "%File key file is invalid. Key must be rebuilt.");

  const auto nineteenth = Entry(reporter, 19);
  EXPECT_EQ(nineteenth.ID, 8);
  EXPECT_EQ(nineteenth.FATALITY, VerdictAsk);
  EXPECT_EQ(nineteenth.MESSAGE, "Are you sure you want to cancel?");

  const auto thirtyNinth = Entry(reporter, 39);
  EXPECT_EQ(thirtyNinth.ID, 39);
  EXPECT_EQ(thirtyNinth.FATALITY, VerdictProgram);

  const auto last = Entry(reporter, 40);
  EXPECT_EQ(last.ID, 41);
  EXPECT_EQ(last.TITLE, "Unsupported QBE Column");
}

// The entries hold views into the table instead of copies, so the table's bytes must stay in place
// as long as entries are read.
TEST_F(CatalogueTest, BuiltInTextsPointIntoTheTableAndKeepTheirDoubleSpaces) {
  const auto table = BuiltInCatalogue();
  EXPECT_EQ(table.size(), 3522u);
  const auto* begin = reinterpret_cast<const char*>(table.data());
  const auto* end = begin + table.size();

  std::set<std::uint16_t> ids;
  std::size_t longestTitle = 0, longestMessage = 0, doubleSpaces = 0;
  for (std::int32_t position = 1; position <= 40; ++position) {
    const auto entry = Entry(reporter, position);
    ids.insert(entry.ID);
    EXPECT_TRUE(entry.MESSAGE.data() >= begin &&
                entry.MESSAGE.data() + entry.MESSAGE.size() <= end);
    EXPECT_TRUE(entry.TITLE.data() >= begin && entry.TITLE.data() + entry.TITLE.size() <= end);
    longestTitle = std::max(longestTitle, entry.TITLE.size());
    longestMessage = std::max(longestMessage, entry.MESSAGE.size());
    if (entry.MESSAGE.find("  ") != std::string_view::npos) ++doubleSpaces;
  }
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(longestTitle, 34u);
  EXPECT_EQ(longestMessage, 136u);
  EXPECT_EQ(doubleSpaces, 4u);
}

// A search walks down from a starting position to 1, so of two rows with one id the later wins,
// which lets a loaded row redefine a built-in one.
TEST_F(CatalogueTest, LookupTakesTheLastLoadedEntryAndFallsBackToPositionOne) {
  Load({{8, VerdictStop, "Redefined", "Second eight"}, {500, VerdictGo, "Other", "x"}});
  ASSERT_EQ(rt::QueueCount(*reporter.ERRORS), 42);

  reporter.SelectEntry(8);
  EXPECT_EQ(reporter.ERRORS->buffer.MESSAGE, "Second eight");
  EXPECT_EQ(rt::QueuePointer(*reporter.ERRORS), 41);

  // From position 40 the new row at 41 is out of reach, so the search comes to the built-in id 8
  // at 19. VerdictGo here means found and VerdictStop not found; it is not the entry's level,
  // which is VerdictAsk for this one.
  EXPECT_EQ(reporter.FindEntry(8, 40), VerdictGo);
  EXPECT_EQ(rt::QueuePointer(*reporter.ERRORS), 19);
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "Changes will be lost!");

  // Position 1 is the last one read by a failed search.
  EXPECT_EQ(reporter.FindEntry(500, 40), VerdictStop);
  EXPECT_EQ(rt::QueuePointer(*reporter.ERRORS), 1);

  reporter.SelectEntry(99);
  EXPECT_EQ(reporter.ERRORS->buffer.ID, 27);
  EXPECT_EQ(reporter.ERRORS->buffer.FATALITY, VerdictStop);
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "Invalid Key");
}

// With a start of 0 there is no position to read, so pointer and buffer stay on id 41 at position
// 40. An ordinary miss would have ended on position 1.
TEST_F(CatalogueTest, SearchFromBelowOneReadsNothing) {
  reporter.SelectEntry(41);
  EXPECT_EQ(reporter.FindEntry(27, 0), VerdictStop);
  EXPECT_EQ(rt::QueuePointer(*reporter.ERRORS), 40);
  EXPECT_EQ(reporter.ERRORS->buffer.ID, 41);
}

TEST(Catalogue, EmptyCatalogueLeavesTheCurrentEntryAlone) {
  ErrorReporter empty;
  empty.ERRORS = rt::QueueNew<CatalogueRecord>();
  empty.ERRORS->buffer.ID = 7;
  empty.SelectEntry(27);
  EXPECT_EQ(empty.ERRORS->buffer.ID, 7);
  EXPECT_EQ(rt::QueuePointer(*empty.ERRORS), 0);
}

TEST_F(CatalogueTest, StopReleasesBothQueuesAndKeepsTheTexts) {
  reporter.SetFileName("orders.dat");
  reporter.Stop();
  EXPECT_EQ(reporter.ERRORS, nullptr);
  EXPECT_EQ(reporter.PROCNAMES, nullptr);
  EXPECT_EQ(reporter.FILENAME, "orders.dat");
  reporter.Start();  // for TearDown
}

// Start loads through the operation table, before the procedure-name queue exists.
class RecordingLoader : public ErrorReporter {
 public:
  void LoadCatalogue(const std::uint8_t* table, std::uint16_t size) override {
    sizes.push_back(size);
    procNamesExisted = PROCNAMES != nullptr;
    ErrorReporter::LoadCatalogue(table, size);
  }
  std::vector<std::uint16_t> sizes;
  // Starts out true so that the test fails if the override is never reached.
  bool procNamesExisted = true;
};

TEST(CatalogueStart, LoadsTheBuiltInTableThroughTheOperationTable) {
  RecordingLoader reporter;
  reporter.Start();
  EXPECT_EQ(reporter.sizes, std::vector<std::uint16_t>{3522});
  EXPECT_FALSE(reporter.procNamesExisted);
  EXPECT_EQ(rt::QueueCount(*reporter.ERRORS), 40);
  reporter.Stop();
}

const std::vector<Row> kThreeRows = {
    {1, VerdictStop, "One", "first"},
    {2, VerdictAsk, "Two", "second message"},
    {3, VerdictFatal, "Three", "third"},
};

// Each malformed table is given in an allocation of exactly `size` bytes, so a read past it is
// caught under AddressSanitizer.
struct MalformedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::int32_t loaded;
};

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Pack's second argument replaces the true row count in the leading NUMBER. The cuts fall at
// successive points of the third row, and each leaves two rows. In the last two cases a length
// byte claims 255 characters where the table ends after 14 or 32 of them.
std::vector<MalformedCase> MalformedCases() {
  const auto whole = Pack(kThreeRows);
  // A row is a two-byte id, a level byte and two length bytes, 5 in all, plus its texts. Here
  // whole is 52 bytes and the third row takes 15, so it starts at offset 37.
  const std::size_t third = whole.size() - (5 + 5 + 5);  // where the third row starts
  return {
      {"empty", {}, 0},
      {"only half of NUMBER", {3}, 0},
      {"NUMBER and no rows", Pack({}, 3), 0},
      {"NUMBER above the rows present", Pack(kThreeRows, 9), 3},
      {"NUMBER below the rows present", Pack(kThreeRows, 2), 2},
      {"cut inside a row's id", Cut(whole, third + 1), 2},
      {"cut before the title length", Cut(whole, third + 3), 2},
      {"cut inside the title", Cut(whole, third + 6), 2},
      {"cut before the message length", Cut(whole, third + 9), 2},
      {"cut inside the message", Cut(whole, whole.size() - 1), 2},
      {"whole", whole, 3},
      {"title length past the end", Cut(Pack({{1, 5, std::string(255, 't'), ""}}), 20), 0},
      {"message length past the end", Cut(Pack({{1, 5, "T", std::string(255, 'm')}}), 40), 0},
  };
}

TEST(MalformedTable, LoadsOnlyTheWholeRowsInsideTheTable) {
  for (const auto& c : MalformedCases()) {
    SCOPED_TRACE(c.name);
    ErrorReporter reporter;
    reporter.ERRORS = rt::QueueNew<CatalogueRecord>();
    // A fresh allocation of exactly the table's size; an empty table has no bytes to point at.
    const auto table = std::make_unique<std::uint8_t[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), table.get());
    reporter.LoadCatalogue(table.get(), static_cast<std::uint16_t>(c.bytes.size()));

    ASSERT_EQ(rt::QueueCount(*reporter.ERRORS), c.loaded);
    for (std::int32_t position = 1; position <= c.loaded; ++position) {
      const auto entry = Entry(reporter, position);
      // Cases that load anything are built from kThreeRows, and rows load from the front, so
      // position 1 matches index 0.
      const auto& row = kThreeRows[static_cast<std::size_t>(position - 1)];
      EXPECT_EQ(entry.ID, row.id);
      EXPECT_EQ(entry.FATALITY, row.level);
      EXPECT_EQ(entry.TITLE, row.title);
      EXPECT_EQ(entry.MESSAGE, row.message);
    }
  }
}

// Texts are zero-terminated where they are shown, so a zero byte ends a loaded text; the row
// still takes its full length, and the next row is read where it lies.
TEST_F(CatalogueTest, AZeroByteEndsALoadedText) {
  using namespace std::string_literals;
  // The s suffix builds the strings with their full length; from a plain literal std::string would
  // stop at the zero byte.
  Load({{600, VerdictStop, "Tit\0le"s, "Shown\0 hidden %File"s},
        {601, VerdictStop, "Next", "after"}});
  reporter.SelectEntry(600);
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "Tit");
  EXPECT_EQ(reporter.ERRORS->buffer.MESSAGE, "Shown");
  EXPECT_EQ(reporter.ExpandMessage(), "Shown");
  reporter.SelectEntry(601);
  EXPECT_EQ(reporter.ERRORS->buffer.MESSAGE, "after");
}

// The last row's bytes are all present here, so only the size argument, one short, tells the
// loader to drop it.
TEST(MalformedTable, SizeShorterThanTheBytesStopsTheWalk) {
  const auto bytes = Pack(kThreeRows);
  ErrorReporter reporter;
  reporter.ERRORS = rt::QueueNew<CatalogueRecord>();
  reporter.LoadCatalogue(bytes.data(), static_cast<std::uint16_t>(bytes.size() - 1));
  EXPECT_EQ(rt::QueueCount(*reporter.ERRORS), 2);
}

}  // namespace
