// The cases every data-file driver must pass, run over each driver through the runtime's
// operations: one test body per behaviour, instantiated for the in-memory and the SQLite driver.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/transaction.h"
#include "tests/support/driver_cases.h"

namespace {

using driver_cases::Item;
using driver_cases::MakeItem;
using driver_cases::Start;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;
constexpr std::int32_t kReadOnly = rt::kOpenDenyNone;

class FileDriverCases : public ::testing::TestWithParam<driver_cases::Backend> {
 protected:
  // Makes the file (in `start`'s state) and the program's data file over it.
  void Make(Start start = Start::Ready) {
    file.reset();
    file = std::make_unique<rt::DataFile>(
        reinterpret_cast<char*>(&buffer), sizeof buffer,
        GetParam().make(folder, driver_cases::ItemLayout(), start, nullptr));
  }
  void OpenReady() {
    Make();
    rt::FileOpen(*file, kReadWrite);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  }
  void Add(const Item& item, const std::string& note = {}) {
    buffer = item;
    file->Blobs()[0] = note;
    rt::FileAdd(*file);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  }
  std::string Name() const {
    const std::string name(buffer.NAME, sizeof buffer.NAME);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
  // The names FileNext reads from here to the end.
  std::vector<std::string> ReadOn() {
    std::vector<std::string> names;
    for (rt::FileNext(*file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(*file)) {
      names.push_back(Name());
    }
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
    return names;
  }

  // Another program's use of the same file: its own buffer and connection, opened for writing,
  // not waiting for a file that is held.
  struct Other {
    Item buffer{};
    std::unique_ptr<rt::DataFile> file;
  };
  std::unique_ptr<Other> OpenOther() {
    auto other = std::make_unique<Other>();
    // The second connection is derived from the driver of `file`, so Make must have run first.
    other->file = std::make_unique<rt::DataFile>(
        reinterpret_cast<char*>(&other->buffer), sizeof other->buffer,
        GetParam().another(folder, driver_cases::ItemLayout(), file->Driver()));
    rt::FileSend(*other->file, "Recover=0");
    rt::FileOpen(*other->file, kReadWrite);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
    return other;
  }
  // The names the file holds in record order, read by a program of its own.
  std::vector<std::string> Held() {
    // A separate connection leaves the walk, current record and buffer of `file` alone, and shows
    // what others can see. The final read past the end stays in the error state, so callers check
    // their own code before they call this.
    auto reader = OpenOther();
    std::vector<std::string> names;
    rt::FileSet(*reader->file);
    for (rt::FileNext(*reader->file); rt::RuntimeErrorCode() == rt::ErrNone;
         rt::FileNext(*reader->file)) {
      const std::string name(reader->buffer.NAME, sizeof reader->buffer.NAME);
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }

  // Declared first and so destroyed last: the data file is released before its folder is removed.
  driver_cases::ScratchFolder folder;
  Item buffer{};
  std::unique_ptr<rt::DataFile> file;
};

using Names = std::vector<std::string>;

TEST_P(FileDriverCases, OpenAnswersMissingFilesStaleKeysAndSecondOpensAsTheFallbacksExpect) {
  Make(Start::Missing);
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrFileNotFound);
  rt::FileCreate(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAlreadyOpen);
  // Runs on the file that the refused second open left open, so it also shows that the refusal did
  // not close it.
  rt::FileCreate(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAlreadyOpen) << "an open file is not made anew";

  Make(Start::KeysToBuild);
  // The file exists but its keys are not usable, which is a different answer from a missing file.
  // Build repairs that without a create.
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrInvalidKey);
  rt::FileBuild(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
}

TEST_P(FileDriverCases, EveryFieldAndBlobRoundTripsByPositionInRecordOrderAndByKey) {
  OpenReady();
  // The length is passed because the note has a zero byte inside: a plain literal would stop after
  // "a" and not test the remaining five bytes.
  Add(MakeItem("pear", -7, 2.5, "ab"), std::string("a\0blob", 6));
  const auto inOrder = rt::FilePosition(*file);
  const auto byKey = rt::FilePosition(file->Key(2));
  // Copied now, because the next add overwrites the buffer.
  const auto added = buffer;
  Add(MakeItem("plum", 3));

  rt::FileReget(file->Key(2), byKey);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  // Comparing raw bytes works because the record is packed, with no padding between fields, so
  // blanks and zeros that fill the text fields are compared too.
  EXPECT_EQ(std::memcmp(&buffer, &added, sizeof buffer), 0);
  EXPECT_EQ(file->Blobs()[0], std::string("a\0blob", 6));
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), file->Key(2).Identity());

  struct Case {
    const char* what;
    std::function<void()> read;
  } cases[] = {
      {"a key's position in record order", [&] { rt::FileReget(*file, byKey); }},
      {"a key's position by another key", [&] { rt::FileReget(file->Key(1), byKey); }},
      {"no such record", [&] { rt::FileReget(*file, "999"); }},
      {"not a position", [&] { rt::FileReget(*file, "x1"); }},
  };
  // The last good read was "pear", so finding it after each case shows that a failed read changes
  // nothing. "999" is a number with no record behind it, and "x1" is not a number at all.
  for (const auto& c : cases) {
    c.read();
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << c.what;
    EXPECT_EQ(Name(), "pear") << c.what << " leaves the buffer";
  }
  rt::FileReget(*file, inOrder);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), 0);
}

TEST_P(FileDriverCases, PutAndDeleteWorkOnTheCurrentRecordOnly) {
  OpenReady();
  Add(MakeItem("old", 1), "first note");
  const auto position = rt::FilePosition(*file);
  Add(MakeItem("other", 2));
  // After the second add the current record is "other", so the first has to be read again before
  // it can be changed.
  rt::FileReget(*file, position);
  buffer = MakeItem("new", 5, 1.25);
  file->Blobs()[0] = "second note";
  rt::FilePut(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileSet(*file);
  // The changed record keeps its place in record order, ahead of "other".
  EXPECT_EQ(ReadOn(), (Names{"new", "other"}));
  // The position still finds the record although its name and count, and so its values in both
  // keys, have changed.
  rt::FileReget(*file, position);
  // The braces make a copy. The macro takes its arguments by reference, and a field of a packed
  // struct may not be aligned for one.
  EXPECT_EQ(std::int32_t{buffer.COUNT}, 5);
  EXPECT_EQ(file->Blobs()[0], "second note");

  rt::FileDelete(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(rt::FilePosition(*file), "");
  rt::FilePut(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  // The delete left no current record, so a second one is refused and does not move on to "other".
  rt::FileDelete(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  rt::FileSet(*file);
  EXPECT_EQ(ReadOn(), (Names{"other"}));
}

TEST_P(FileDriverCases, SequentialReadsGoInRecordOrderOrByTheKeysValues) {
  OpenReady();
  // Counts whose bytes sort otherwise than their values, and equal names.
  Add(MakeItem("cherry", 2));
  Add(MakeItem("apple", -1));
  // On a little-endian machine 256 is stored as 00 01 00 00 and -1 as FF FF FF FF. Comparing bytes
  // would give 256, 2, 3, -1, where the values go -1, 2, 3, 256.
  Add(MakeItem("banana", 256));
  Add(MakeItem("apple", 3));
  struct Row {
    const char* order;
    std::int32_t key;  // 0 = record order
    Names names;
  };
  for (const auto& row : {
           Row{"record order", 0, {"cherry", "apple", "banana", "apple"}},
           Row{"one text field", 1, {"apple", "apple", "banana", "cherry"}},
           Row{"a number, then a text", 2, {"apple", "cherry", "apple", "banana"}},
       }) {
    // Record order has no key object, and keys count from 1, so 0 is free to stand for it.
    if (row.key == 0) {
      rt::FileSet(*file);
    } else {
      rt::FileSet(file->Key(row.key));
    }
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << row.order;
    EXPECT_EQ(ReadOn(), row.names) << row.order;
    // Reading past the end again must neither wrap to the first record nor repeat the last.
    rt::FileNext(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << row.order << ": still after the last";
  }
  // Equal names come in record order: the second apple has count 3.
  rt::FileSet(file->Key(1));
  rt::FileNext(*file);
  rt::FileNext(*file);
  EXPECT_EQ(std::int32_t{buffer.COUNT}, 3);
}

TEST_P(FileDriverCases, SequentialReadsGoOnFromARegetAndOverDeletes) {
  OpenReady();
  // Added out of name order, so that a walk by name (a, b, c, d) cannot be mistaken for one in
  // record order (d, b, a, c).
  for (const char* name : {"d", "b", "a", "c"}) Add(MakeItem(name, 0));
  rt::FileSet(file->Key(1));
  rt::FileNext(*file);
  const auto atA = rt::FilePosition(file->Key(1));
  rt::FileNext(*file);
  ASSERT_EQ(Name(), "b");
  // Deletes the very record the walk stands on, leaving the driver to find the next from its place
  // in the key.
  rt::FileDelete(*file);
  EXPECT_EQ(ReadOn(), (Names{"c", "d"})) << "the walk goes on after a deleted record";

  // A reget also places the walk: reading goes on after "a", and with "b" gone that is "c".
  rt::FileReget(file->Key(1), atA);
  EXPECT_EQ(ReadOn(), (Names{"c", "d"}));
  rt::FileSet(*file);
  // The walk has been set to the start but nothing read yet. If the add moved it to the new
  // record, the names before "e" would be missing.
  Add(MakeItem("e", 0));
  EXPECT_EQ(ReadOn(), (Names{"d", "a", "c", "e"})) << "an add leaves the walk where it was";
}

TEST_P(FileDriverCases, ReadsNeedTheFileOpenAndWritesWriteAccess) {
  Make();
  struct Case {
    const char* what;
    // Lambdas that capture nothing convert to plain function pointers, so the file is passed in.
    void (*operation)(rt::DataFile&);
  };
  const Case reads[] = {{"set", [](rt::DataFile& f) { rt::FileSet(f); }},
                        {"next", [](rt::DataFile& f) { rt::FileNext(f); }}};
  const Case writes[] = {{"add", [](rt::DataFile& f) { rt::FileAdd(f); }},
                         {"put", [](rt::DataFile& f) { rt::FilePut(f); }},
                         {"delete", [](rt::DataFile& f) { rt::FileDelete(f); }}};
  for (const auto& c : reads) {
    c.operation(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen) << c.what;
  }
  for (const auto& c : writes) {
    c.operation(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen) << c.what;
  }
  // The same writes now meet an open file, so the reason for refusing them changes from not open
  // to no access.
  rt::FileOpen(*file, kReadOnly);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  for (const auto& c : writes) {
    c.operation(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied) << c.what;
  }
  rt::FileSet(*file);
  // An empty walk shows both that reading works with read-only access and that none of the refused
  // adds was stored.
  EXPECT_EQ(ReadOn(), Names{});
}

TEST_P(FileDriverCases, AWriteOverARecordAnotherProgramChangedOrDeletedSinceItWasReadIsRefused) {
  struct Case {
    const char* what;
    void (*theirs)(rt::DataFile& file, Item& buffer);  // what the other program does meanwhile
    void (*ours)(rt::DataFile& file);
    std::int32_t answer;
    Names held;  // what the file holds afterwards
  };
  const auto change = [](rt::DataFile& f, Item& b) {
    // Only the count changes, so the name stays "shared" and the 99 later proves whose version was
    // read.
    b.COUNT = 99;
    rt::FilePut(f);
  };
  const auto remove = [](rt::DataFile& f, Item&) { rt::FileDelete(f); };
  // Writes back exactly what was read. This must not count as a change, so the first program's
  // write still goes through.
  const auto putBack = [](rt::DataFile& f, Item&) { rt::FilePut(f); };
  const auto rename = [](rt::DataFile& f) {
    // The name is the first field, so it starts at the buffer's beginning, and the text is padded
    // to its full ten bytes.
    std::memcpy(f.Buffer(), "ours      ", 10);
    rt::FilePut(f);
  };
  const auto drop = [](rt::DataFile& f) { rt::FileDelete(f); };
  // A record that has changed and one that is gone get different codes. In the first case, their
  // change leaves "shared" with count 99, our rename is refused, and the file still holds "shared"
  // and "other".
  const Case cases[] = {
      {"a change after their change", change, rename, rt::ErrRecordChanged, {"shared", "other"}},
      {"a delete after their change", change, drop, rt::ErrRecordChanged, {"shared", "other"}},
      {"a change after their delete", remove, rename, rt::ErrNoRecord, {"other"}},
      {"a delete after their delete", remove, drop, rt::ErrNoRecord, {"other"}},
      {"a change after they put it back unchanged",
       putBack,
       rename,
       rt::ErrNone,
       {"ours", "other"}},
      {"a delete after they put it back unchanged", putBack, drop, rt::ErrNone, {"other"}},
  };
  for (const auto& c : cases) {
    file.reset();
    OpenReady();
    Add(MakeItem("shared", 1));
    const auto position = rt::FilePosition(*file);
    Add(MakeItem("other", 2));
    // Makes "shared" current again and fixes the version that our later write is checked against.
    rt::FileReget(*file, position);
    auto other = OpenOther();
    // A position taken on one connection is good on another to the same file.
    rt::FileReget(*other->file, position);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << c.what;
    c.theirs(*other->file, other->buffer);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << c.what << ": " << rt::FileErrorText();
    // The other program closes before our write, so a refusal comes from the record's state and
    // not from a connection still in use.
    other.reset();
    c.ours(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), c.answer) << c.what << ": " << rt::FileErrorText();
    EXPECT_EQ(Held(), c.held) << c.what;
    if (c.answer == rt::ErrRecordChanged) {
      // Read again, the record is theirs, and ours may then be written over it.
      rt::FileReget(*file, position);
      // Reading again brings in their version, after which the same write is accepted.
      EXPECT_EQ(std::int32_t{buffer.COUNT}, 99) << c.what;
      c.ours(*file);
      EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << c.what << " once read again";
    }
  }
}

TEST_P(FileDriverCases, FramedWritesAreWrittenTogetherOrNotAtAllAndHoldTheFileMeanwhile) {
  OpenReady();
  Add(MakeItem("kept", 1));
  const auto kept = rt::FilePosition(*file);
  // Opened before the frame begins, so that only its later add meets the held file.
  auto other = OpenOther();

  rt::TransactionBegin({file.get()});
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_TRUE(rt::TransactionOpen());
  Add(MakeItem("added", 2));
  rt::FileReget(*file, kept);
  buffer.COUNT = 5;
  rt::FilePut(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  rt::FileAdd(*other->file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied) << "the frame holds the file";
  // The thread already has a frame, so this is refused although it names a different data file.
  // The first frame stays open, as the rollback that follows succeeds.
  rt::TransactionBegin({other->file.get()});
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAlreadyOpen) << "one frame per thread";
  rt::TransactionRollback();
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_FALSE(rt::TransactionOpen());
  EXPECT_EQ(Held(), Names{"kept"});
  // The buffer still holds the 5 from before the rollback, so the record has to be read again to
  // see the stored count.
  rt::FileReget(*file, kept);
  EXPECT_EQ(std::int32_t{buffer.COUNT}, 1) << "the change was rolled back";

  // Another program's frame keeps this one from being made, and leaves it as it was.
  rt::TransactionBegin({other->file.get()});
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  // Until now only the other connection was told not to wait. Without this, the attempt below
  // could wait for a frame that ends only after the join.
  rt::FileSend(*file, "Recover=0");
  // A value no refusal gives, so a thread that stored nothing would fail the check.
  std::int32_t refused = -1;
  // Beginning on this thread would answer that a frame is already open, so a second thread is
  // needed to meet the held file itself. The code is read inside that thread, and the join comes
  // before `refused` is used.
  std::thread([&] {
    rt::TransactionBegin({file.get()});
    refused = rt::RuntimeErrorCode();
  }).join();
  EXPECT_EQ(refused, rt::ErrAccessDenied);
  rt::TransactionCommit();
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);

  // The same data file can begin a frame now, which shows that the refused attempt left nothing
  // behind.
  rt::TransactionBegin({file.get()});
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  Add(MakeItem("first", 3));
  Add(MakeItem("second", 4));
  rt::FileReget(*file, kept);
  rt::FileDelete(*file);
  rt::TransactionCommit();
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  // The two adds and the delete appear together, read over another connection after the commit.
  EXPECT_EQ(Held(), (Names{"first", "second"}));
  // The commit before this one ended the frame, so neither a commit nor a rollback has anything to
  // act on.
  rt::TransactionCommit();
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen) << "no frame is open";
  rt::TransactionRollback();
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen);
}

TEST_P(FileDriverCases, ProgramsThatFindTheFileMissingAtOnceMakeItOnceAndLoseNoRecord) {
  Make(Start::Missing);
  {
    // Both find it missing; the second makes it after the first has made and filled it.
    auto second = std::make_unique<Other>();
    second->file = std::make_unique<rt::DataFile>(
        reinterpret_cast<char*>(&second->buffer), sizeof second->buffer,
        GetParam().another(folder, driver_cases::ItemLayout(), file->Driver()));
    rt::FileOpen(*file, kReadWrite);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrFileNotFound);
    rt::FileOpen(*second->file, kReadWrite);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrFileNotFound);
    rt::FileCreate(*file);
    rt::FileOpen(*file, kReadWrite);
    Add(MakeItem("first", 1));
    // The file exists by now, so this create must succeed without emptying it. If it made the file
    // anew, "first" would be missing from the names checked below.
    rt::FileCreate(*second->file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
    rt::FileOpen(*second->file, kReadWrite);
    second->buffer = MakeItem("second", 2);
    rt::FileAdd(*second->file);
    EXPECT_EQ(Held(), (Names{"first", "second"}));
  }
  // Many at once, each doing what the file controller does.
  Make(Start::Missing);
  constexpr int kWriters = 6;
  constexpr int kRecords = 10;
  std::vector<std::unique_ptr<rt::FileDriver>> connections;
  for (int i = 0; i < kWriters; ++i) {
    // Connections are made here, one after another, because each is derived from the shared
    // driver. Every thread then takes over its own.
    connections.push_back(GetParam().another(folder, driver_cases::ItemLayout(), file->Driver()));
  }
  // Each writer counts in its own element, so no lock is needed.
  std::vector<int> added(kWriters, 0);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // `w` is captured by value, since the loop goes on changing it while the threads run.
    writers.emplace_back([&, w] {
      Item own{};
      // The data file and its buffer live on the thread's stack, so the connection is released
      // before the thread is joined.
      rt::DataFile data(reinterpret_cast<char*>(&own), sizeof own, std::move(connections[w]));
      rt::FileSend(data, "Recover=30");
      // What the file controller does: a missing file is made, then opened again.
      rt::FileOpen(data, kReadWrite);
      if (rt::RuntimeErrorCode() == rt::ErrFileNotFound) {
        rt::FileCreate(data);
        // A writer that gives up leaves its count at 0, and the check after the joins reports it
        // by number.
        if (rt::RuntimeErrorCode() != rt::ErrNone) return;
        rt::FileOpen(data, kReadWrite);
      }
      if (rt::RuntimeErrorCode() != rt::ErrNone) return;
      for (int r = 0; r < kRecords; ++r) {
        // Counts do not overlap between writers: writer 2, record 3 gets 23. The second key is
        // unique over count and name, so no add can fail as a duplicate.
        own = MakeItem(("w" + std::to_string(w)).c_str(), w * kRecords + r);
        rt::FileAdd(data);
        if (rt::RuntimeErrorCode() == rt::ErrNone) ++added[w];
      }
    });
  }
  // All writers must finish before their counts are read and the file is walked.
  for (auto& writer : writers) writer.join();
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(added[w], kRecords) << "writer " << w;
  // Six writers with ten records each must leave 60. The counts above show that the adds were
  // accepted, and this shows that none was lost afterwards.
  EXPECT_EQ(Held().size(), static_cast<std::size_t>(kWriters * kRecords));
}

TEST_P(FileDriverCases, AFrameNeedsEveryFileOpenForWriting) {
  Make();
  // The file is made but not yet opened. A refused begin must leave no frame behind, or the second
  // attempt below would answer that one is already open.
  rt::TransactionBegin({file.get()});
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen);
  EXPECT_FALSE(rt::TransactionOpen());
  rt::FileOpen(*file, kReadOnly);
  rt::TransactionBegin({file.get()});
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied);
  EXPECT_FALSE(rt::TransactionOpen());
}

INSTANTIATE_TEST_SUITE_P(Drivers, FileDriverCases,
                         ::testing::ValuesIn(driver_cases::EveryBackend()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
