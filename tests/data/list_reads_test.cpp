// What a list reads of a file, over every driver: counts, ranges forwards and backwards from a
// record's position, skims of every n-th position, and rows by number (FileRows), each checked
// against a scan of the same order, and none of them moving the scan, the buffer or the current
// record.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/file_rows.h"
#include "runtime/data/transaction.h"
#include "tests/support/driver_cases.h"

namespace {

using driver_cases::Item;
using driver_cases::MakeItem;
using Names = std::vector<std::string>;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;

// Takes NAME from the front of a raw record's bytes, so it counts on NAME being the first member
// of Item. The padding goes with the trailing spaces, and an all-blank name gives an empty string,
// since npos + 1 is 0.
std::string NameOf(const std::string& data) {
  const std::string name = data.substr(0, sizeof Item::NAME);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

class ListReads : public ::testing::TestWithParam<driver_cases::Backend> {
 protected:
  void SetUp() override { Open(driver_cases::ItemLayout(), nullptr); }
  void Open(const rt::RecordLayout& layout, std::shared_ptr<const rt::Collation> collation) {
    file.reset();  // the file open before goes first: Windows keeps an open file from being made
    file = std::make_unique<rt::DataFile>(
        reinterpret_cast<char*>(&buffer), sizeof buffer,
        GetParam().make(folder, layout, driver_cases::Start::Ready, std::move(collation)));
    rt::FileOpen(*file, kReadWrite);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  }
  void Add(const Item& item) {
    buffer = item;
    file->Blobs()[0] = "a note";
    rt::FileAdd(*file);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  }
  // The order's positions and names as a scan reads them.
  void Scan(rt::FileKey* key, std::vector<std::string>& positions, Names& names) {
    key == nullptr ? rt::FileSet(*file) : rt::FileSet(*key);
    for (rt::FileNext(*file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(*file)) {
      positions.push_back(key == nullptr ? rt::FilePosition(*file) : rt::FilePosition(*key));
      names.push_back(NameOf(std::string(reinterpret_cast<const char*>(&buffer), sizeof buffer)));
    }
  }

  // Members are destroyed in reverse order, so the file goes before the buffer it points into and
  // before the folder it was made in.
  driver_cases::ScratchFolder folder;
  Item buffer{};
  std::unique_ptr<rt::DataFile> file;
};

Names NamesOf(const std::vector<rt::PlacedRecord>& records) {
  Names names;
  for (const auto& r : records) names.push_back(NameOf(r.record.data));
  return names;
}

TEST_P(ListReads, CountsRangesAndSkimsFollowEachOrderFromAnyRecord) {
  // Equal names, and counts whose bytes sort otherwise than their values.
  const std::pair<const char*, std::int32_t> items[] = {
      {"fig", 5}, {"apple", -1}, {"kiwi", 256}, {"apple", 3}, {"date", 0}, {"lime", 9}, {"fig", 7}};
  // In little-endian bytes 256 is 00 01 00 00 and -1 is FF FF FF FF, so a key compared bytewise
  // would put 256 between 0 and 3, and -1 last.
  for (const auto& [name, count] : items) Add(MakeItem(name, count));
  EXPECT_EQ(rt::FileCount(*file), 7);

  // A null key stands for record order. The file and its keys have separate overloads, and the
  // three lambdas below pick between them so that one set of checks serves all three orders.
  struct Order {
    const char* name;
    rt::FileKey* key;
  };
  for (const Order& order : {Order{"record order", nullptr}, Order{"by name", &file->Key(1)},
                             Order{"by count and name", &file->Key(2)}}) {
    SCOPED_TRACE(order.name);
    std::vector<std::string> positions;
    Names names;
    Scan(order.key, positions, names);
    ASSERT_EQ(names.size(), 7u);
    const auto range = [&](const std::string& from, bool backwards, std::int32_t most) {
      return order.key == nullptr ? rt::FileReadRange(*file, from, backwards, most)
                                  : rt::FileReadRange(*order.key, from, backwards, most);
    };
    const auto skim = [&](const std::string& from, std::int32_t every, std::int32_t most) {
      return order.key == nullptr ? rt::FileSkim(*file, from, every, most)
                                  : rt::FileSkim(*order.key, from, every, most);
    };
    const auto before = [&](const std::string& position) {
      return order.key == nullptr ? rt::FileCountBefore(*file, position)
                                  : rt::FileCountBefore(*order.key, position);
    };
    Names reversed(names.rbegin(), names.rend());
    EXPECT_EQ(NamesOf(range({}, false, 100)), names);
    EXPECT_EQ(NamesOf(range({}, true, 100)), reversed);
    EXPECT_EQ(NamesOf(range({}, false, 2)), Names(names.begin(), names.begin() + 2));
    EXPECT_EQ(skim({}, 3, 100), (std::vector<std::string>{positions[2], positions[5]}));
    for (std::size_t i = 0; i < positions.size(); ++i) {
      SCOPED_TRACE("from record " + std::to_string(i + 1) + " of the order");
      const auto at = static_cast<std::ptrdiff_t>(i);
      const auto after = range(positions[i], false, 2);
      // The record at the given position is left out: at 0 the range holds indexes 1 and 2, at 5
      // only index 6, and at 6 min(9, 7) makes the expected list empty.
      EXPECT_EQ(NamesOf(after),
                Names(names.begin() + at + 1, names.begin() + std::min<std::ptrdiff_t>(at + 3, 7)));
      if (!after.empty()) {
        EXPECT_EQ(after.front().position, positions[i + 1]);
      }
      // Index at stands at 6 - at in the reversed list. For at 3 that is 3, so the expected names
      // are reversed 4 and 5, which are names 2 and 1; from the first record the list is empty.
      EXPECT_EQ(NamesOf(range(positions[i], true, 2)),
                Names(reversed.begin() + (6 - at) + 1,
                      reversed.begin() + std::min<std::ptrdiff_t>(6 - at + 3, 7)));
      EXPECT_EQ(before(positions[i]), at);
      const auto skimmed = skim(positions[i], 2, 2);
      std::vector<std::string> expected;
      // Counting starts after the given record: from index 1 the skim finds 3 and 5, from 4 only
      // 6, and from 5 or 6 nothing.
      for (std::size_t j = i + 2; j < positions.size() && expected.size() < 2; j += 2) {
        expected.push_back(positions[j]);
      }
      EXPECT_EQ(skimmed, expected);
    }
  }
}

TEST_P(ListReads, ListReadsLeaveTheScanTheBufferAndTheCurrentRecord) {
  for (const char* name : {"d", "b", "a", "c"}) Add(MakeItem(name, 0));
  // By name the order is a, b, c, d, so two reads leave the scan on b, with records on both sides
  // of it.
  rt::FileSet(file->Key(1));
  rt::FileNext(*file);
  rt::FileNext(*file);
  ASSERT_EQ(NameOf(std::string(reinterpret_cast<const char*>(&buffer), sizeof buffer)), "b");
  const std::string current = rt::FilePosition(file->Key(1));

  rt::FileRows rows(file->Key(1), 2);
  ASSERT_EQ(rows.Count(), 4);
  EXPECT_EQ(NameOf(rows.Row(4)->record.data), "d");
  EXPECT_EQ(NameOf(rows.Row(1)->record.data), "a");
  EXPECT_EQ(rt::FileReadRange(*file, {}, true, 1).size(), 1u);
  EXPECT_EQ(rt::FileSkim(file->Key(1), {}, 1, 9).size(), 4u);

  EXPECT_EQ(NameOf(std::string(reinterpret_cast<const char*>(&buffer), sizeof buffer)), "b");
  EXPECT_EQ(rt::FilePosition(file->Key(1)), current);
  // Going on with the scan shows that it kept its place: a restart would give a first, and a scan
  // moved to the end would give nothing.
  Names rest;
  for (rt::FileNext(*file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(*file)) {
    rest.push_back(NameOf(std::string(reinterpret_cast<const char*>(&buffer), sizeof buffer)));
  }
  EXPECT_EQ(rest, (Names{"c", "d"}));
}

TEST_P(ListReads, AGoneRecordOrAClosedFileIsReported) {
  Add(MakeItem("a", 0));
  const std::string gone = rt::FilePosition(file->Key(1));
  Add(MakeItem("b", 0));
  const std::string other = rt::FilePosition(file->Key(1));
  rt::FileReget(file->Key(1), gone);
  rt::FileDelete(*file);
  rt::FileReadRange(file->Key(1), gone, false, 5);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  EXPECT_EQ(rt::FileCountBefore(file->Key(1), gone), -1);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  rt::FileSkim(file->Key(1), gone, 1, 5);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  EXPECT_EQ(rt::FileRows(file->Key(1)).RowOf(gone), 0);

  // A position of another order is no position here.
  rt::FileReadRange(*file, other, false, 5);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);

  // A file not opened (the one open before goes first: Windows keeps an open file from being made
  // anew).
  file.reset();
  file = std::make_unique<rt::DataFile>(
      reinterpret_cast<char*>(&buffer), sizeof buffer,
      GetParam().make(folder, driver_cases::ItemLayout(), driver_cases::Start::Ready, nullptr));
  EXPECT_EQ(rt::FileCount(*file), -1);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen);
  EXPECT_EQ(rt::FileRows(*file).Count(), 0);
}

// Rows by number, in any order of asking, are the scan's: blocks read from the start, the end, a
// skimmed mark or backwards from the next block, and kept ones, over a file of many blocks.
TEST_P(ListReads, RowsByNumberAreTheScansInAnyOrderOfAsking) {
  std::mt19937 random(17);
  rt::TransactionBegin({file.get()});  // one write of the file for all the adds
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  for (int i = 0; i < 500; ++i) {
    const std::string name = "n" + std::to_string(random() % 200);  // many equal names
    Add(MakeItem(name.c_str(), static_cast<std::int32_t>(random() % 1000) - 500));
  }
  rt::TransactionCommit();
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  std::vector<std::string> positions;
  Names names;
  Scan(&file->Key(2), positions, names);
  ASSERT_EQ(names.size(), 500u);

  rt::FileRows rows(file->Key(2), 16);
  ASSERT_EQ(rows.Count(), 500);
  // Rows 16 and 17 lie on either side of the edge after the first sixteen, 499 and 500 at the end,
  // 250 and 251 in the middle. The random rows then jump about, and the countdown asks for each
  // row at least once.
  std::vector<std::int32_t> asked = {250, 500, 499, 484, 1, 17, 16, 251};
  for (int i = 0; i < 200; ++i) asked.push_back(static_cast<std::int32_t>(random() % 500) + 1);
  for (std::int32_t row = 500; row >= 1; --row) asked.push_back(row);
  for (const std::int32_t row : asked) {
    const rt::PlacedRecord* record = rows.Row(row);
    ASSERT_NE(record, nullptr) << "row " << row;
    EXPECT_EQ(record->position, positions[static_cast<std::size_t>(row - 1)]) << "row " << row;
    EXPECT_EQ(NameOf(record->record.data), names[static_cast<std::size_t>(row - 1)]);
  }
  EXPECT_EQ(rows.RowOf(positions[321]), 322);
  EXPECT_EQ(rows.Row(0), nullptr);
  EXPECT_EQ(rows.Row(501), nullptr);

  // After a change, forgetting reads the file as it is now.
  rt::FileReget(file->Key(2), positions[0]);
  rt::FileDelete(*file);
  rows.Forget();
  EXPECT_EQ(rows.Count(), 499);
  // With the first record gone the other rows move down by one: old index 1 becomes row 1, and old
  // index 499, once row 500, becomes row 499.
  EXPECT_EQ(rows.Row(1)->position, positions[1]);
  EXPECT_EQ(rows.Row(499)->position, positions[499]);
}

// A collated key orders its texts as the language does, and a filter narrows every read to the
// records that hold its text, letter case and accents aside; rows may run backwards.
TEST_P(ListReads, CollatedOrdersAndFiltersNarrowEveryRead) {
  auto layout = driver_cases::ItemLayout();
  layout.keys[0].collated = true;
  Open(layout, rt::MakeCollation("hr_HR"));
  for (const char* name : {"Žar", "zec", "Čep", "Cvijet", "ćup", "Dan", "Đak", "šal", "Sok"}) {
    Add(MakeItem(name, 0));
  }
  std::vector<std::string> positions;
  Names names;
  Scan(&file->Key(1), positions, names);
  const Names croatian = {"Cvijet", "Čep", "ćup", "Dan", "Đak", "Sok", "šal", "zec", "Žar"};
  EXPECT_EQ(names, croatian);
  EXPECT_EQ(NamesOf(rt::FileReadRange(file->Key(1), positions[1], false, 3)),
            (Names{"ćup", "Dan", "Đak"}));
  EXPECT_EQ(rt::FileCountBefore(file->Key(1), positions[6]), 6);

  // "C" finds c, č and ć, in capitals or not; the others only where they hold one.
  const rt::RecordFilter withC{.fields = {0}, .part = "C"};
  EXPECT_EQ(rt::FileCount(*file, withC), 4);
  EXPECT_EQ(NamesOf(rt::FileReadRange(file->Key(1), {}, false, 9, withC)),
            (Names{"Cvijet", "Čep", "ćup", "zec"}));
  EXPECT_EQ(NamesOf(rt::FileReadRange(file->Key(1), {}, true, 2, withC)), (Names{"zec", "ćup"}));
  // From a record the filter leaves out ("Dan"): the filtered ones after and before it.
  EXPECT_EQ(NamesOf(rt::FileReadRange(file->Key(1), positions[3], false, 9, withC)),
            (Names{"zec"}));
  EXPECT_EQ(NamesOf(rt::FileReadRange(file->Key(1), positions[3], true, 9, withC)),
            (Names{"ćup", "Čep", "Cvijet"}));
  EXPECT_EQ(rt::FileCountBefore(file->Key(1), positions[3], withC), 3);
  EXPECT_EQ(rt::FileSkim(file->Key(1), {}, 2, 9, withC),
            (std::vector<std::string>{positions[1], positions[7]}));
  EXPECT_EQ(rt::FileCount(*file, {.fields = {0}, .part = "x"}), 0);

  // Rows by number, forwards and backwards, whole and narrowed.
  rt::FileRows rows(file->Key(1), 2);
  rows.Arrange(&file->Key(1), true, {});
  ASSERT_EQ(rows.Count(), 9);
  for (std::int32_t row = 1; row <= 9; ++row) {
    EXPECT_EQ(NameOf(rows.Row(row)->record.data), croatian[static_cast<std::size_t>(9 - row)]);
  }
  EXPECT_EQ(rows.RowOf(positions[0]), 9);
  rows.Arrange(&file->Key(1), true, withC);
  ASSERT_EQ(rows.Count(), 4);
  EXPECT_EQ(NameOf(rows.Row(1)->record.data), "zec");
  EXPECT_EQ(NameOf(rows.Row(4)->record.data), "Cvijet");
  EXPECT_EQ(rows.RowOf(positions[1]), 3);
  rows.Arrange(&file->Key(1), false, withC);
  EXPECT_EQ(NameOf(rows.Row(2)->record.data), "Čep");
}

// A find compares base letters: marks and letter case aside, in the texts and in the part.
TEST_P(ListReads, AFindLeavesLetterCaseAndAccentsAside) {
  auto layout = driver_cases::ItemLayout();
  layout.keys[0].collated = true;
  Open(layout, rt::MakeCollation("hr_HR"));
  for (const char* name : {"Zec", "Čé", "Dan", "šešir", "Cesta", "Đak"}) Add(MakeItem(name, 0));
  const struct {
    const char* name;
    const char* part;
    Names found;  // in the Croatian order
  } cases[] = {
      {"a caron and an acute", "ce", {"Cesta", "Čé"}},
      {"marks and capitals in the part", "ČÉ", {"Cesta", "Čé"}},
      {"d with a stroke", "dak", {"Đak"}},
      {"capitals, and a caron twice", "SES", {"šešir"}},
      {"no text holds it", "cez", {}},
  };
  for (const auto& c : cases) {
    const rt::RecordFilter filter{.fields = {0}, .part = c.part};
    EXPECT_EQ(rt::FileCount(*file, filter), static_cast<std::int64_t>(c.found.size())) << c.name;
    EXPECT_EQ(NamesOf(rt::FileReadRange(file->Key(1), {}, false, 9, filter)), c.found) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ListReads, ::testing::ValuesIn(driver_cases::EveryBackend()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
