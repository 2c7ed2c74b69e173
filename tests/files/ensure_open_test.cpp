// Using a file: deferred opens, re-reading a record at a position, and adding records.

#include <string>
#include <vector>

#include "tests/files/file_bench.h"

namespace {

TEST(EnsureOpen, BeforeTheFileWasDeclaredOpenRaisesUsageErrorAndOpensNothing) {
  FileBench bench({.keys = 2, .blobs = 2}, /*declareOpen=*/false);
  EXPECT_EQ(bench.controller.EnsureOpen(UseKeepPosition), VerdictFatal);
  EXPECT_EQ(
      bench.Boxes(),
      (std::vector<Box>{{"File Usage Error",
                         "Attempt to use file (Customers) before it was opened" + kEndNotice}}));
  EXPECT_TRUE(bench.driver->OpenModes().empty());
}

TEST(EnsureOpen, WithoutOpenOnUseSelectsNamesAndTracksButOpensNothing) {
  FileBench bench({.keys = 2, .blobs = 2}, /*declareOpen=*/false);
  std::string name = "Orders";
  bench.controller.NAMEVAR = &name;
  bench.controller.OPENONUSE = 0;
  EXPECT_EQ(bench.controller.EnsureOpen(UseKeepPosition), VerdictGo);
  EXPECT_TRUE(bench.driver->OpenModes().empty());
  EXPECT_EQ(bench.reporter.FILENAME, "Orders");
  EXPECT_EQ(rt::QueueCount(FileUseQueue), 1);
  EXPECT_EQ(rt::QueueCount(*bench.controller.THREADUSES), 1);
}

TEST(EnsureOpen, OpensOncePerThreadKey) {
  FileBench bench;
  EXPECT_EQ(bench.controller.EnsureOpen(UseNoTracking), VerdictGo);
  EXPECT_EQ(bench.controller.EnsureOpen(UseNoTracking), VerdictGo);
  EXPECT_EQ(bench.driver->OpenModes().size(), 1u);
  EXPECT_EQ(bench.reporter.FILENAME, "Customers") << "the padded name is trimmed";
}

TEST(RefetchAt, ReadsAtAPositionByTheKeyInUse) {
  FileBench bench;
  auto& controller = bench.controller;
  const auto first = bench.driver->Seed({.data = "first"});
  const auto second = bench.driver->Seed({.data = "second", .blobs = {"", "note"}});
  controller.KEYLIST->buffer.FILEKEY = &bench.file->Key(1);
  rt::QueueAdd(*controller.KEYLIST);
  controller.KEYLIST->buffer.FILEKEY = &bench.file->Key(2);
  rt::QueueAdd(*controller.KEYLIST);

  struct Case {
    const char* name;
    std::uint8_t keyInUse;
    std::string position;
    Verdict verdict;
    std::string buffer;
  };
  for (const auto& c : {
           Case{"record order", 0, second, VerdictGo, "second      "},
           Case{"record order, no such record", 0, "99", VerdictStop, "second      "},
           Case{"by key 2", 2, "2:" + first, VerdictGo, "first       "},
           Case{"by key 2, a record-order position", 2, second, VerdictStop, "first       "},
           Case{"KEYINUSE names no entry", 3, "2:" + second, VerdictStop, "first       "},
       }) {
    SCOPED_TRACE(c.name);
    controller.KEYINUSE = c.keyInUse;
    EXPECT_EQ(controller.RefetchAt(c.position), c.verdict);
    EXPECT_EQ(bench.Buffer(), c.buffer);
  }

  controller.KEYINUSE = 0;
  ASSERT_EQ(controller.RefetchAt(second), VerdictGo);
  EXPECT_EQ(bench.file->Blobs()[1], "note");
  EXPECT_EQ(controller.CurrentPosition(), second);
  controller.KEYINUSE = 2;
  EXPECT_EQ(controller.CurrentPosition(), "2:" + second);
  EXPECT_TRUE(bench.Boxes().empty());
}

TEST(RefetchAt, OnAFileThatCannotBeOpenedIsFatalAndThePositionEmpty) {
  FileBench bench({.keys = 2, .blobs = 2, .exists = false});
  EXPECT_EQ(bench.controller.RefetchAt("1"), VerdictFatal);
  EXPECT_EQ(bench.controller.CurrentPosition(), "");
  EXPECT_EQ(bench.Boxes().size(), 2u) << "each use raised the access error";
}

TEST(AddRecord, AddsTheBufferAndBlobsOrRaisesTheInsertError) {
  FileBench bench;
  auto& controller = bench.controller;
  ASSERT_EQ(controller.EnsureOpen(UseNoTracking), VerdictGo);
  bench.Fill("new");
  bench.file->Blobs() = {"one", "two"};
  EXPECT_EQ(controller.AddRecord(), VerdictGo);
  ASSERT_EQ(bench.driver->Records().size(), 1u);
  EXPECT_EQ(bench.driver->Records()[0].data, "new         ");
  EXPECT_EQ(bench.driver->Records()[0].blobs, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(controller.PrepareInsert(), 0);

  FileBench readOnly;
  readOnly.controller.ACCESSMODE = kReadOnly;
  ASSERT_EQ(readOnly.controller.EnsureOpen(UseNoTracking), VerdictGo);
  EXPECT_EQ(readOnly.controller.AddRecord(), VerdictStop);
  EXPECT_EQ(readOnly.Boxes(),
            (std::vector<Box>{{"Record Insert Error",
                               "An error was experienced during the creation of a record. Error: "
                               "Access Denied (5)."}}));
  EXPECT_TRUE(readOnly.driver->Records().empty());
  EXPECT_EQ(readOnly.controller.PrepareInsert(), 1) << "a read-only file takes no further record";
}

}  // namespace
