// Using a file: deferred opens, re-reading a record at a position, and adding records.

#include <string>
#include <vector>

#include "runtime/data/transaction.h"
#include "tests/files/file_bench.h"

namespace {

// Drives a file controller the way its callers do: opening on demand, re-reading a record at a
// position, adding records, framing a write as a transaction and raising a fatal error. The tests
// build a FileBench, act through its controller and compare the verdict with what shows outside
// it: the boxes, the open modes the faulty driver noted and the records in the in-memory driver.
// AddRecord, Framed and RaiseFatal are called only after EnsureOpen has answered go, while
// RefetchAt and CurrentPosition open the file themselves.
TEST(EnsureOpen, BeforeTheFileWasDeclaredOpenRaisesUsageErrorAndOpensNothing) {
  FileBench bench({.keys = 2, .blobs = 2}, /*declareOpen=*/false);
  EXPECT_EQ(bench.controller.EnsureOpen(UseKeepPosition), VerdictFatal);
  EXPECT_EQ(
      bench.Boxes(),
      (std::vector<Box>{{"File Usage Error",
                         "Attempt to use file (Customers) before it was opened" + kEndNotice}}));
  EXPECT_TRUE(bench.faults->OpenModes().empty());
}

TEST(EnsureOpen, WithoutOpenOnUseSelectsNamesAndTracksButOpensNothing) {
  FileBench bench({.keys = 2, .blobs = 2}, /*declareOpen=*/false);
  std::string name = "Orders";
  // NAMEVAR takes precedence over NAMETEXT, which the bench filled with Customers: the reporter
  // ends up with Orders.
  bench.controller.NAMEVAR = &name;
  bench.controller.OPENONUSE = 0;
  EXPECT_EQ(bench.controller.EnsureOpen(UseKeepPosition), VerdictGo);
  EXPECT_TRUE(bench.faults->OpenModes().empty());
  EXPECT_EQ(bench.reporter.FILENAME, "Orders");
  // These counts are exact, and FileUseQueue is not a member of the bench, so the test needs that
  // queue to be empty when it starts.
  EXPECT_EQ(rt::QueueCount(FileUseQueue), 1);
  EXPECT_EQ(rt::QueueCount(*bench.controller.THREADUSES), 1);
}

TEST(EnsureOpen, OpensOncePerThreadKey) {
  FileBench bench;
  EXPECT_EQ(bench.controller.EnsureOpen(UseNoTracking), VerdictGo);
  EXPECT_EQ(bench.controller.EnsureOpen(UseNoTracking), VerdictGo);
  // Both calls answer go but the driver saw one open: the second call found the file already open
  // for this thread.
  EXPECT_EQ(bench.faults->OpenModes().size(), 1u);
  EXPECT_EQ(bench.reporter.FILENAME, "Customers") << "the padded name is trimmed";
}

TEST(RefetchAt, ReadsAtAPositionByTheKeyInUse) {
  FileBench bench;
  auto& controller = bench.controller;
  const auto first = bench.driver->Seed({.data = "first"});
  const auto second = bench.driver->Seed({.data = "second", .blobs = {"", "note"}});
  // An entry is filled in the queue's buffer and then added. The order of adding matters, because
  // KEYINUSE counts entries from 1: key 2 must be the second one added.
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
  // The cases share one bench and run in order, so a case that stops expects the buffer of the
  // last successful read: position 99 does not exist and leaves the second record in place. A
  // position also has to fit the order in use: plain in record order, prefixed with "2:" by key 2.
  // KEYINUSE 3 lies past the two entries of KEYLIST.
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
  // Only the order changes here, with no new read: the same record's position now carries the key
  // prefix.
  controller.KEYINUSE = 2;
  EXPECT_EQ(controller.CurrentPosition(), "2:" + second);
  EXPECT_TRUE(bench.Boxes().empty());
}

TEST(RefetchAt, OnAFileThatCannotBeOpenedIsFatalAndThePositionEmpty) {
  FileBench bench({.keys = 2, .blobs = 2, .exists = false});
  EXPECT_EQ(bench.controller.RefetchAt("1"), VerdictFatal);
  // Asking for the position tries the open again, which is why two boxes are expected below.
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
  // Set before EnsureOpen, because the open takes its mode from ACCESSMODE. The insert error then
  // gives a stop and its box has no kEndNotice, so the program goes on.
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

// A write is framed as a transaction: committed when it succeeded, rolled back when it failed
// (so nothing half-written stays), joined to a frame already open, and not made at all, with
// "Transaction cancelled", when the frame cannot be made.
TEST(Framed, WritesWholeOrNotAtAll) {
  using Operation = rt::FaultyFileDriver::Operation;
  struct Case {
    const char* name;
    bool frameOpen;   // a bulk load's frame is open around the write
    bool beginFails;  // another program holds the file
    bool writeFails;  // the write itself fails after adding the record
    Verdict verdict;
    std::size_t records;  // in the file afterwards, once any outer frame is committed
    std::vector<Box> boxes;
  };
  // The verdict tells whether the write could be framed, not whether it worked: the rolled-back
  // case still gives go, and the caller learns of the failure from the runtime error code.
  const Case cases[] = {
      {"a write that succeeds is committed", false, false, false, VerdictGo, 1, {}},
      {"a write that fails is rolled back", false, false, true, VerdictGo, 0, {}},
      {"a frame already open is joined", true, false, false, VerdictGo, 1, {}},
      {"a frame that cannot be made writes nothing",
       false,
       true,
       false,
       VerdictStop,
       0,
       {{"Transaction cancelled",
         "Error: (Access Denied (5)) attempting to frame the transaction on Customers."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileBench bench;
    auto& controller = bench.controller;
    ASSERT_EQ(controller.EnsureOpen(UseNoTracking), VerdictGo);
    if (c.frameOpen) rt::TransactionBegin({bench.file.get()});
    if (c.beginFails) bench.faults->FailNext(Operation::Begin, rt::ErrAccessDenied);
    bench.Fill("new");
    const Verdict verdict = controller.Framed([&] {
      // The record is added before the error is set, so a count of 0 afterwards proves a rollback
      // and not an add that was refused.
      rt::FileAdd(*bench.file);
      if (c.writeFails) rt::SetRuntimeError(rt::ErrAccessDenied);
    });
    EXPECT_EQ(verdict, c.verdict);
    if (c.writeFails) {
      EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied) << "as the write left it";
    }
    EXPECT_EQ(rt::TransactionOpen(), c.frameOpen) << "the outer frame is still the caller's";
    if (c.frameOpen) rt::TransactionCommit();
    EXPECT_EQ(bench.driver->Records().size(), c.records);
    EXPECT_EQ(bench.Boxes(), c.boxes);
  }
}

// An error after which the file cannot be used is raised once as fatal, whatever its level in the
// catalogue ("File Load Error" is a stop): the user reads that the program ends, and it ends.
TEST(RaiseFatal, ShowsTheErrorOnceAndEndsTheProgram) {
  FileBench bench;
  ASSERT_EQ(bench.controller.EnsureOpen(UseNoTracking), VerdictGo);
  // Plays the part of a failing driver: its text and code reach the box as the text followed by
  // (11).
  rt::SetFileError("11", "database disk image is malformed");
  EXPECT_EQ(bench.controller.RaiseFatal(19), VerdictFatal);
  EXPECT_EQ(bench.Boxes(),
            (std::vector<Box>{{"File Load Error",
                               "Customers File Load Error.  Error: database disk image is "
                               "malformed (11)." +
                                   kEndNotice}}));
  EXPECT_EQ(bench.halts, std::vector<std::string>{"File Load Error"});
}

}  // namespace
