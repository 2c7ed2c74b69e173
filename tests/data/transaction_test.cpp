// Frames over several files: a frame is made on all of them or on none, a commit that one file
// refuses rolls back the files after it, and the faulty wrapper's failures reach the caller.

#include "runtime/data/transaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/faulty_file_driver.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/memory/in_memory_file_driver.h"

namespace {

using Op = rt::FaultyFileDriver::Operation;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;

// A file of 4-byte records on the in-memory driver behind the faulty wrapper.
struct File {
  File() {
    auto memory = std::make_unique<rt::InMemoryFileDriver>(rt::InMemoryFileDriver::Layout{});
    store = memory.get();
    auto wrapper = std::make_unique<rt::FaultyFileDriver>(std::move(memory));
    faulty = wrapper.get();
    file = std::make_unique<rt::DataFile>(buffer, 4, std::move(wrapper));
    rt::FileOpen(*file, kReadWrite);
  }
  void Add(const char* text) {
    std::copy_n(text, 4, buffer);
    rt::FileAdd(*file);
  }
  std::size_t Records() const { return store->Records().size(); }

  char buffer[4] = {};
  rt::InMemoryFileDriver* store = nullptr;
  rt::FaultyFileDriver* faulty = nullptr;
  std::unique_ptr<rt::DataFile> file;
};

TEST(Transaction, AFrameThatOneFileRefusesIsMadeOnNone) {
  File first, second;
  second.faulty->FailNext(Op::Begin, rt::ErrAccessDenied);
  rt::TransactionBegin({first.file.get(), second.file.get()});
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied);
  EXPECT_FALSE(rt::TransactionOpen());
  // The first file was let go: its own frame can be made and its writes are its own.
  EXPECT_EQ(first.file->Driver().Rollback().code, rt::ErrNotOpen);
  rt::TransactionBegin({first.file.get()});
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  rt::TransactionRollback();
}

TEST(Transaction, ACommitThatAFileRefusesRollsBackTheFilesAfterIt) {
  File first, second, third;
  rt::TransactionBegin({first.file.get(), second.file.get(), third.file.get()});
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  first.Add("aaaa");
  second.Add("bbbb");
  third.Add("cccc");
  second.faulty->FailNextWithDriverError(Op::Commit, "13", "database or disk is full");
  rt::TransactionCommit();
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrDriver);
  EXPECT_EQ(rt::FileErrorText(), "database or disk is full");
  EXPECT_FALSE(rt::TransactionOpen());
  EXPECT_EQ(first.Records(), 1u) << "committed before the failure";
  EXPECT_EQ(second.Records(), 0u);
  EXPECT_EQ(third.Records(), 0u);
}

TEST(Transaction, ARollbackUndoesAddsChangesAndDeletesInMemory) {
  File file;
  file.Add("keep");
  file.Add("gone");
  const auto before = file.store->Records();
  rt::TransactionBegin({file.file.get()});
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  rt::FileDelete(*file.file);  // "gone"
  file.Add("new1");
  std::copy_n("chg1", 4, file.buffer);
  rt::FilePut(*file.file);  // the added record, changed
  rt::FileSet(*file.file);
  rt::FileNext(*file.file);
  std::copy_n("chg2", 4, file.buffer);
  rt::FilePut(*file.file);  // "keep", changed twice
  std::copy_n("chg3", 4, file.buffer);
  rt::FilePut(*file.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  rt::TransactionRollback();
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  const auto after = file.store->Records();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].data, before[i].data);
}

}  // namespace
