// The file module's use log: scopes per thread, file and procedure.

#include <thread>
#include <vector>

#include "runtime/core/threads.h"
#include "tests/files/file_bench.h"

namespace {

// One record of the use log reduced to the fields these tests compare. Thread and file ID are left
// out, so tests that depend on them check FileUseQueue directly.
struct Scope {
  std::string proc;
  std::uint8_t ustat;
  bool hold;  // a position state was saved
  std::uint16_t level;
  friend bool operator==(const Scope&, const Scope&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Scope& s) {
    // The one-byte ustat is widened to int because a stream prints a std::uint8_t as a character,
    // which would make a 2 or 3 unreadable in a failed comparison.
    return out << s.proc << " ustat " << int{s.ustat} << " hold " << s.hold << " level " << s.level;
  }
};

// Keeps the queue's order, so an expected list also fixes the order in which scopes were added.
std::vector<Scope> Scopes() {
  std::vector<Scope> scopes;
  for (const auto& r : FileUseQueue.records) {
    scopes.push_back({r.PROC, r.USTAT, r.HOLD != 0, r.SCOPELEVEL});
  }
  return scopes;
}

struct Use {
  const char* procedure;  // entered before the use when it is not the current one
  std::uint8_t type;
};

// Each row replays its uses on a new bench and compares the whole log. Within one procedure the
// scope is reused: 2 then 3 raises ustat to 3, while 3 then 2 stays 3 and 7 then 3 stays 7. A new
// procedure adds a scope one level up, and only type 2 there saves a position: Browse 3, Form 2
// gives Form level 2 with hold set.
TEST(UseTracking, ScopesFollowTheProceduresThatUseAFile) {
  struct Row {
    const char* name;
    std::vector<Use> uses;
    std::vector<Scope> scopes;
  };
  // clang-format off
  const std::vector<Row> rows = {
    {"one procedure, 2 then 3",  {{"Browse", 2}, {"Browse", 3}}, {{"Browse", 3, false, 1}}},
    {"one procedure, 3 then 2",  {{"Browse", 3}, {"Browse", 2}}, {{"Browse", 3, false, 1}}},
    {"other value is kept",      {{"Browse", 7}, {"Browse", 3}}, {{"Browse", 7, false, 1}}},
    {"second procedure, type 2", {{"Browse", 3}, {"Form", 2}},   {{"Browse", 3, false, 1}, {"Form", 2, true, 2}}},
    {"second procedure, type 3", {{"Browse", 2}, {"Form", 3}},   {{"Browse", 2, false, 1}, {"Form", 3, false, 2}}},
    {"third procedure",          {{"Browse", 2}, {"Form", 3}, {"Lookup", 2}},
                                 {{"Browse", 2, false, 1}, {"Form", 3, false, 2}, {"Lookup", 2, true, 3}}},
    {"type 4 is not tracked",    {{"Browse", 4}, {"Form", 4}},   {}},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FileBench bench;
    for (const auto& use : row.uses) {
      // Tracking the procedure only when it changes keeps repeated uses inside one entry of that
      // procedure.
      if (bench.reporter.CurrentProcedure() != use.procedure) {
        bench.reporter.TrackProcedure(use.procedure, 0);
      }
      // Type 4 must also succeed here, although it leaves no scope behind.
      EXPECT_EQ(bench.controller.EnsureOpen(use.type), VerdictGo);
    }
    EXPECT_EQ(Scopes(), row.scopes);
    // Each saved HOLD names a position state of the controller.
    for (const auto& record : FileUseQueue.records) {
      if (record.HOLD == 0) continue;
      const auto& saves = bench.controller.POSITIONSAVES->records;
      EXPECT_TRUE(std::any_of(saves.begin(), saves.end(), [&](const PositionSaveRecord& save) {
        return save.POSITIONID == record.HOLD;
      }));
    }
  }
}

TEST(UseTracking, ScopesAreKeptPerFile) {
  FileBench bench;
  FileController other;
  rt::DataFile otherFile(
      bench.buffer, FileBench::kSize,
      std::make_unique<rt::InMemoryFileDriver>(rt::InMemoryFileDriver::Layout{}));
  other.Start(otherFile);
  // Sharing the reporter gives both controllers the same current procedure, so only the file tells
  // their scopes apart.
  other.REPORTER = &bench.reporter;
  bench.reporter.TrackProcedure("Browse", 0);
  bench.controller.EnsureOpen(UseKeepPosition);
  other.EnsureOpen(UseKeepPosition);
  // Both scopes are at level 1 without a hold: the second file's use doesn't nest in the first's.
  EXPECT_EQ(Scopes(), (std::vector<Scope>{{"Browse", 2, false, 1}, {"Browse", 2, false, 1}}));
  EXPECT_NE(FileUseQueue.records[0].ID, FileUseQueue.records[1].ID);
  // otherFile is declared after the controller and so destroyed before it; stopping here happens
  // while the file still exists.
  other.Stop();
}

TEST(UseTracking, WithoutTheLogsReporterTheControllersNamesTheProcedure) {
  FileBench bench;
  FileUseLog.ERRS = nullptr;
  bench.reporter.TrackProcedure("Browse", 0);
  bench.controller.EnsureOpen(UseKeepPosition);
  EXPECT_EQ(Scopes(), (std::vector<Scope>{{"Browse", 2, false, 1}}));
}

// Two threads use one file: a file that is not per-thread shares one use record (one open serves
// both), a per-thread file has one per thread; the use log keeps the threads apart either way.
TEST(UseTracking, ThreadsShareTheUseRecordOnlyOfAFileThatIsNotPerThread) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "per-thread file" : "shared file");
    FileBench bench({.keys = 2, .blobs = 2, .threaded = threaded});
    ASSERT_EQ(bench.controller.EnsureOpen(UseKeepPosition), VerdictGo);
    // Starts as a stop, so the later check passes only if the thread stored its own result.
    Verdict second = VerdictStop;
    std::int32_t secondThread = 0;
    std::thread([&] {
      // Has to be read on the new thread, since the number belongs to the caller.
      secondThread = rt::ThreadNumber();
      if (threaded) bench.controller.DeclareOpen();
      second = bench.controller.EnsureOpen(UseKeepPosition);
    }).join();

    EXPECT_EQ(second, VerdictGo);
    EXPECT_EQ(bench.faults->OpenModes().size(), threaded ? 2u : 1u);
    EXPECT_EQ(rt::QueueCount(*bench.controller.THREADUSES), threaded ? 2 : 1);
    // Asserted rather than expected, because the lines below index records 0 and 1.
    ASSERT_EQ(rt::QueueCount(FileUseQueue), 2);
    EXPECT_EQ(FileUseQueue.records[0].THREAD, rt::ThreadNumber());
    EXPECT_EQ(FileUseQueue.records[1].THREAD, secondThread);
    // Level 1 although it is the second record: levels count per thread.
    EXPECT_EQ(FileUseQueue.records[1].SCOPELEVEL, 1);
    EXPECT_TRUE(bench.Boxes().empty());
  }
}

TEST(FileModule, StopEmptiesTheQueuesWhichRemain) {
  FileBench bench;
  bench.controller.EnsureOpen(UseKeepPosition);
  FileMapQueue.buffer.FILEMANAGER = &bench.controller;
  rt::QueueAdd(FileMapQueue);
  FileModuleRoutine(0);
  EXPECT_EQ(rt::QueueCount(FileUseQueue), 1) << "starting clears nothing";
  FileModuleRoutine(1);
  EXPECT_EQ(rt::QueueCount(FileUseQueue), 0);
  EXPECT_EQ(rt::QueueCount(FileMapQueue), 0);
  // The controller was not restarted, yet its next use must be logged again after the queue was
  // emptied.
  bench.controller.EnsureOpen(UseKeepPosition);
  EXPECT_EQ(rt::QueueCount(FileUseQueue), 1);
}

}  // namespace
