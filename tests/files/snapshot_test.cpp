// Snapshots of the record buffer and blobs, and saved position states.

#include <string>
#include <vector>

#include "tests/files/file_bench.h"

namespace {

// Checks how the controller saves and restores a record. SnapshotBuffer puts the record buffer and
// then the blobs into BUFFERSAVES as entries with consecutive ids, and returns the first id.
// RestoreSnapshot takes that id, copies the entries back only if its second argument is 1, removes
// them either way and sets the caller's id to 0, while SameAsSnapshot compares and keeps them.
// SnapshotFile builds on this: it adds an entry to POSITIONSAVES with the key, the position, some
// file state and the id of a buffer snapshot.
std::vector<std::int32_t> EntryIds(const FileController& controller) {
  std::vector<std::int32_t> ids;
  for (const auto& entry : controller.BUFFERSAVES->records) ids.push_back(entry.SAVEID);
  return ids;
}

TEST(Snapshots, IdsFollowTheHighestEntryAndStartAgainAtOne) {
  FileBench bench;  // two blobs
  auto& controller = bench.controller;
  std::uint16_t first = controller.SnapshotBuffer();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(EntryIds(controller), (std::vector<std::int32_t>{1, 2, 3}));
  std::uint16_t second = controller.SnapshotBuffer();
  EXPECT_EQ(second, 4);
  controller.RestoreSnapshot(first, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(EntryIds(controller), (std::vector<std::int32_t>{4, 5, 6}));
  // Ids 1 to 3 are free again, but the next id is the highest present plus one: 6 + 1 = 7.
  std::uint16_t third = controller.SnapshotBuffer();
  EXPECT_EQ(third, 7);
  controller.RestoreSnapshot(second, 0);
  controller.RestoreSnapshot(third, 0);
  EXPECT_TRUE(EntryIds(controller).empty());
  EXPECT_EQ(controller.SnapshotBuffer(), 1);
}

TEST(Snapshots, NearTheTopOfSixteenBitsIdsComeFromTheLowestFreeRun) {
  FileBench bench;  // two blobs: a snapshot needs three ids
  auto& saves = *bench.controller.BUFFERSAVES;
  // Three ids after 65533 would reach 65536, one more than 16 bits hold, so the search turns to
  // gaps from the bottom: 3 and 4 are only two ids, while 6 to 8 are enough.
  for (const std::int32_t id : {1, 2, 5, 65533}) {
    saves.buffer = {.SAVEID = id, .SAVEDATA = " ", .SAVELENGTH = 1};
    rt::QueueAddByKey(saves, rt::By(&BufferSaveRecord::SAVEID));
  }
  EXPECT_EQ(bench.controller.SnapshotBuffer(), 6) << "3 and 4 are too short a run";
  EXPECT_EQ(EntryIds(bench.controller), (std::vector<std::int32_t>{1, 2, 5, 6, 7, 8, 65533}));
}

TEST(Snapshots, CopiesDropTrailingSpacesAndComeBackWhole) {
  struct Row {
    const char* name;
    std::string buffer;
    std::string blob;
    std::string storedBuffer;
    std::string storedBlob;
    std::string restoredBlob;
  };
  // clang-format off
  for (const auto& row : {
         // Text that is empty or only spaces is stored as one space, not as nothing. The buffer
         // comes back to its 12 characters, but a blob is not padded: an empty one returns as a
         // single space.
         Row{"text and spaces", "AB          ", "note  ", "AB",           "note", "note"},
         Row{"all spaces",      "            ", "",       " ",            " ",    " "},
         Row{"full buffer",     "ABCDEFGHIJKL", "   ",    "ABCDEFGHIJKL", " ",    " "},
       }) {
    // clang-format on
    SCOPED_TRACE(row.name);
    FileBench bench({.keys = 0, .blobs = 1});
    auto& controller = bench.controller;
    bench.Fill(row.buffer);
    bench.file->Blobs() = {row.blob};
    std::uint16_t id = controller.SnapshotBuffer();
    const auto& entries = controller.BUFFERSAVES->records;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].SAVEDATA, row.storedBuffer);
    EXPECT_EQ(entries[0].SAVELENGTH, static_cast<std::int32_t>(row.storedBuffer.size()));
    EXPECT_EQ(entries[1].SAVEDATA, row.storedBlob);

    bench.Fill("changed");
    bench.file->Blobs() = {"changed"};
    controller.RestoreSnapshot(id, 1);
    EXPECT_EQ(bench.Buffer(), row.buffer);
    EXPECT_EQ(bench.file->Blobs(), std::vector<std::string>{row.restoredBlob});
    EXPECT_TRUE(entries.empty());
  }
}

TEST(Snapshots, DiscardingOrRestoringNothingLeavesTheBuffer) {
  FileBench bench;
  auto& controller = bench.controller;
  bench.Fill("saved");
  bench.file->Blobs() = {"a", "b"};
  std::uint16_t id = controller.SnapshotBuffer();
  bench.Fill("edited");
  bench.file->Blobs() = {"c", "d"};
  controller.RestoreSnapshot(id, 0);
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(EntryIds(controller).empty());
  EXPECT_EQ(bench.Buffer(), "edited      ");
  EXPECT_EQ(bench.file->Blobs(), (std::vector<std::string>{"c", "d"}));

  // Ids start at 1, so 0 stands for no snapshot: restoring it with 1 changes neither the buffer
  // nor the entries of another snapshot.
  std::uint16_t none = 0;
  const auto other = controller.SnapshotBuffer();
  bench.Fill("later");
  controller.RestoreSnapshot(none, 1);
  EXPECT_EQ(bench.Buffer(), "later       ");
  EXPECT_EQ(EntryIds(controller), (std::vector<std::int32_t>{other, other + 1, other + 2}));
}

TEST(Snapshots, SameAsSnapshotComparesTheBufferAndEveryBlob) {
  FileBench bench;
  auto& controller = bench.controller;
  bench.Fill("record");
  // The empty blob is stored as one space, so the comparison must treat the two as equal or an
  // untouched record would look changed.
  bench.file->Blobs() = {"one", ""};
  std::uint16_t id = controller.SnapshotBuffer();
  std::uint16_t none = 0;
  EXPECT_EQ(controller.SameAsSnapshot(id), 1);
  EXPECT_EQ(controller.SameAsSnapshot(none), 0);
  bench.Fill("recorD");
  EXPECT_EQ(controller.SameAsSnapshot(id), 0);
  bench.Fill("record");
  bench.file->Blobs()[1] = "two";
  EXPECT_EQ(controller.SameAsSnapshot(id), 0);
  bench.file->Blobs()[1] = "";
  EXPECT_EQ(controller.SameAsSnapshot(id), 1);
  EXPECT_EQ(EntryIds(controller).size(), 3u) << "comparing keeps the snapshot";
}

TEST(Snapshots, AtMost255BlobsAreKept) {
  FileBench bench({.keys = 0, .blobs = 300});
  EXPECT_EQ(bench.controller.SnapshotBuffer(), 1);
  // One entry for the buffer and 255 for blobs make 256, so the next snapshot starts at 257.
  EXPECT_EQ(bench.controller.BUFFERSAVES->records.size(), 256u);
  EXPECT_EQ(bench.controller.SnapshotBuffer(), 257);
}

TEST(PositionStates, RecordTheKeyAndPositionTheFileIsReadBy) {
  FileBench bench;
  auto& controller = bench.controller;
  const auto position = bench.driver->Seed({.data = "seeded"});
  ASSERT_EQ(controller.EnsureOpen(UseNoTracking), VerdictGo);
  rt::FileSetProperty(*bench.file, rt::PropRecordHeld, 0, std::int64_t{1});
  // 258 is 0x102; its low byte, 2, is what SAVEDPROP2 keeps.
  rt::FileSetProperty(*bench.file, rt::PropFileLocked, 0, std::int64_t{258});
  controller.THREADUSES->buffer.MARK2 = 9;

  rt::FileReget(*bench.file, position);
  EXPECT_EQ(controller.SnapshotFile(), 1);
  rt::FileReget(bench.file->Key(2), "2:" + position);
  EXPECT_EQ(controller.SnapshotFile(), 2);
  // No read happens here: changing the order alone makes the next state name key 1, with the same
  // record's position.
  rt::FileSetProperty(*bench.file, rt::PropOrderKey, 0,
                      std::int64_t{bench.file->Key(1).Identity()});
  EXPECT_EQ(controller.SnapshotFile(), 3);

  const auto& states = controller.POSITIONSAVES->records;
  ASSERT_EQ(states.size(), 3u);
  struct Expected {
    std::uint8_t keyNumber;
    std::string position;
  };
  const Expected expected[] = {{0, position}, {2, "2:" + position}, {1, "1:" + position}};
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(states[i].POSITIONID, i + 1);
    EXPECT_EQ(states[i].KEYNUMBER, expected[i].keyNumber);
    EXPECT_EQ(states[i].POSITION, expected[i].position);
    EXPECT_EQ(states[i].SAVEDPROP1, 1);
    EXPECT_EQ(states[i].SAVEDPROP2, 2) << "cut to a byte";
    EXPECT_EQ(states[i].USEMARK, 9);
  }
  // Each state's buffer snapshot holds the record read.
  std::uint16_t saved = states[1].BUFFERSAVE;
  // The buffer is changed first, so that the seeded text can only come from the snapshot. The id
  // was copied to a variable because RestoreSnapshot sets its argument to 0.
  bench.Fill("other");
  controller.RestoreSnapshot(saved, 1);
  EXPECT_EQ(bench.Buffer(), "seeded      ");
}

}  // namespace
