// Opening a file through the fallback chain: one row per answer of the runtime.

#include <string>
#include <vector>

#include "tests/files/file_bench.h"

namespace {

using Op = rt::FaultyFileDriver::Operation;

// Puts one row per answer of the runtime through the controller's open chain: a row queues
// failures on the faulty driver, opens the file, then compares boxes, verdict, open modes and the
// state left behind. The rows show the chain. A missing file is created and opened again if that
// is allowed, a denied open is retried after a "Recover=" command and then falls back to
// read-only, and invalid keys are rebuilt before a second open. Code 52 counts as open, and code
// 90 from an open ends in an access error.
struct Failure {
  Op operation;
  std::int32_t code;
  std::string driverCode = {};
  std::string driverText = {};
};

// ERRORID and the captured code are no sign of failure by themselves: after invalid keys are
// rebuilt the verdict is go, yet 27 and 46 remain. In the rows that end open in read-only mode,
// noted is 0 while captured keeps 5.
struct OpenRow {
  const char* name;
  bool exists;
  bool keysValid;
  std::vector<Failure> failures;  // answered by the driver's next calls, in order
  std::uint8_t mayCreate;
  std::uint8_t accessMode;
  // With 0 a missing file gives a stop and no box instead of a fatal error, and invalid keys are
  // left as they are. The notice about falling back to read-only is shown either way.
  std::uint8_t report;  // 1: a deferred open through EnsureOpen; 0: OpenWithFallbacks(0)
  std::vector<Box> boxes;
  Verdict verdict;
  std::uint8_t accessAfter;
  std::vector<std::int32_t> opens;  // the modes of every FileOpen, in order
  // Counted per mode: a file denied in both modes is retried once in each, so the opens are RW,
  // RW, RO, RO and recovers is 2.
  std::size_t recovers;             // "Recover=" commands sent
  std::uint8_t noted;               // ERRORID afterwards
  std::int32_t captured;            // the reporter's captured runtime error code
  bool keysValidAfter;
};

// Neither this box nor the next ends with kEndNotice, because the chain goes on after them.
const Box kAccessDenied{"Access Denied",
                        "Could not get write access to Customers so trying read-only."};
const Box kInvalidKey{"Invalid Key", "Customers key file is invalid. Key must be rebuilt."};
Box AccessError(const std::string& error) {
  return {"File Access Error",
          "File (Customers) could not be opened.  Error: " + error + "." + kEndNotice};
}

constexpr auto A = Op::Open;
constexpr std::uint8_t RW = kReadWrite;
constexpr std::uint8_t RO = kReadOnly;

// clang-format off
const std::vector<OpenRow> kRows = {
  // name                              exists keys   failures                     may ACCESS report
  {"opened",                           true,  true,  {},                           0, RW, 1,
   {},                                                              VerdictGo,    RW, {RW},             0, 0,  0,  true},
  {"already open",                     true,  true,  {{A, 52}},                    0, RW, 1,
   {},                                                              VerdictGo,    RW, {RW},             0, 0,  0,  true},
  {"missing, may not create",          false, true,  {},                           0, RW, 1,
   {AccessError("File Not Found (2)")},                             VerdictFatal, RW, {RW},             0, 23, 2,  true},
  {"missing, created",                 false, true,  {},                           1, RW, 1,
   {},                                                              VerdictGo,    RW, {RW, RW},         0, 0,  0,  true},
  {"missing, creation fails",          false, true,  {{Op::Create, 5}},            1, RW, 1,
   {{"File Creation Error", "Error: (Access Denied (5)) creating Customers." + kEndNotice}},
                                                                    VerdictFatal, RW, {RW},             0, 10, 5,  true},
  {"denied, recovered",                true,  true,  {{A, 5}},                     0, RW, 1,
   {},                                                              VerdictGo,    RW, {RW, RW},         1, 0,  0,  true},
  {"denied in write mode",             true,  true,  {{A, 5}, {A, 5}},             0, RW, 1,
   {kAccessDenied},                                                 VerdictGo,    RO, {RW, RW, RO},     1, 0,  5,  true},
  {"denied in write mode, then read",  true,  true,  {{A, 5}, {A, 5}, {A, 5}, {A, 5}}, 0, RW, 1,
   {kAccessDenied, AccessError("Access Denied (5)")},               VerdictFatal, RO, {RW, RW, RO, RO}, 2, 23, 5,  true},
  {"denied in read-only mode",         true,  true,  {{A, 5}, {A, 5}},             0, RO, 1,
   {AccessError("Access Denied (5)")},                              VerdictFatal, RO, {RO, RO},         1, 23, 5,  true},
  {"invalid keys, rebuilt",            true,  false, {},                           0, RW, 1,
   {kInvalidKey},                                                   VerdictGo,    RW, {RW, RW},         0, 27, 46, true},
  {"invalid keys, rebuild fails",      true,  false, {{Op::Build, 90, "E17", "Disk full"}}, 0, RW, 1,
   {kInvalidKey, {"Key was not built", "Error: (Disk full (E17)) repairing key for Customers." + kEndNotice}},
                                                                    VerdictFatal, RW, {RW},             0, 27, 90, false},
  {"any other code",                   true,  true,  {{A, 90, "E5", "Sharing violation"}}, 0, RW, 1,
   {AccessError("Sharing violation (E5)")},                         VerdictFatal, RW, {RW},             0, 23, 90, true},
  {"two attempts used up",             true,  true,  {{A, 2}, {A, 2}},             1, RW, 1,
   {AccessError("File Not Found (2)")},                             VerdictFatal, RW, {RW, RW},         0, 23, 2,  true},
  {"report 0, missing",                false, true,  {},                           0, RW, 0,
   {},                                                              VerdictStop,  RW, {RW},             0, 23, 2,  true},
  {"report 0, invalid keys",           true,  false, {},                           0, RW, 0,
   {},                                                              VerdictStop,  RW, {RW},             0, 27, 46, false},
  {"report 0, denied in write mode",   true,  true,  {{A, 5}, {A, 5}},             0, RW, 0,
   {kAccessDenied},                                                 VerdictGo,    RO, {RW, RW, RO},     1, 0,  5,  true},
};
// clang-format on

TEST(OpenFallbacks, EachAnswerOfTheRuntime) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    // A new bench for the row, so that queued failures, ACCESSMODE and the thread's use record do
    // not carry over.
    FileBench bench({.keys = 2, .blobs = 2, .exists = row.exists, .keysValid = row.keysValid});
    for (const auto& failure : row.failures) {
      // ErrDriver comes with a code and a text of the driver's own, and these reach the box: E17
      // and Disk full give "Disk full (E17)". For other codes the row gives only the number.
      if (failure.code == rt::ErrDriver) {
        bench.faults->FailNextWithDriverError(failure.operation, failure.driverCode,
                                              failure.driverText);
      } else {
        bench.faults->FailNext(failure.operation, failure.code);
      }
    }
    auto& controller = bench.controller;
    controller.MAYCREATE = row.mayCreate;
    controller.ACCESSMODE = row.accessMode;
    // An unusual value, so that the command "Recover=-7" can only have been built from this field,
    // sign included.
    controller.RECOVERVALUE = -7;
    // Filled before the open, since creating, rebuilding and reopening must not disturb what the
    // caller has in the buffer and blobs.
    bench.Fill("keep me");
    bench.file->Blobs() = {"blob one", "blob two"};

    Verdict verdict;
    if (row.report != 0) {
      verdict = controller.EnsureOpen(UseNoTracking);
      EXPECT_EQ(bench.Buffer(), "keep me     ") << "the open leaves the record buffer";
      EXPECT_EQ(bench.file->Blobs(), (std::vector<std::string>{"blob one", "blob two"}));
    } else {
      // OpenWithFallbacks is called directly here, so the thread's use record is selected first;
      // the EnsureOpen branch needs no such step.
      controller.SelectThreadUse();
      verdict = controller.OpenWithFallbacks(0);
    }

    EXPECT_EQ(bench.Boxes(), row.boxes);
    EXPECT_EQ(verdict, row.verdict);
    EXPECT_EQ(bench.halts.size(), row.verdict == VerdictFatal ? 1u : 0u);
    EXPECT_EQ(controller.ACCESSMODE, row.accessAfter);
    EXPECT_EQ(bench.faults->OpenModes(), row.opens);
    EXPECT_EQ(bench.faults->Commands(), std::vector<std::string>(row.recovers, "Recover=-7"));
    const auto use = bench.Use();
    EXPECT_EQ(use.ERRORID, row.noted);
    EXPECT_EQ(use.ISOPEN, row.verdict == VerdictGo ? 1 : 0);
    EXPECT_EQ(bench.reporter.SAVEERRORCODE, row.captured);
    // Asked of the wrapped in-memory driver: a Build failure queued in front of it leaves the keys
    // invalid.
    EXPECT_EQ(bench.driver->KeysValid(), row.keysValidAfter);
  }
}

}  // namespace
