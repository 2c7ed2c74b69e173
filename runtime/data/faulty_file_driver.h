#pragma once
// A data-file driver that wraps any other and fails on request, so that a caller's fallbacks can
// be reached over every driver, a real one included.
//
// Every call goes to the wrapped driver, except that a test can queue the error that the next
// calls of an operation answer instead; such a call reaches nothing and changes nothing. The
// file's layout, positions, reading order and state values are always the wrapped driver's. It
// keeps the open modes and commands it was asked for, failed ones included, for tests to read.
// It is the one fault injector: the drivers themselves fail only as their storage does.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/data/file_driver.h"

namespace rt {

class FaultyFileDriver final : public FileDriver {
 public:
  // The operations a failure can be queued for.
  enum class Operation {
    Open,
    Create,
    Build,
    Send,
    Add,
    Put,
    Delete,
    Reget,
    Set,
    Next,
    Begin,
    Commit,
    Rollback,
    Count,
    ReadRange,
    Skim,
    SetStateValue
  };

  explicit FaultyFileDriver(std::unique_ptr<FileDriver> wrapped);

  // The next call of `operation` that has no earlier failure queued answers this error.
  FaultyFileDriver& FailNext(Operation operation, std::int32_t code);
  FaultyFileDriver& FailNextWithDriverError(Operation operation, std::string code,
                                            std::string text);
  // The wrapped driver, for what a test asks of it directly (seeding, reading back).
  FileDriver& Wrapped() const { return *wrapped_; }
  // Every Open's mode and every Send's command, in order, whether failed here or passed on.
  const std::vector<std::int32_t>& OpenModes() const { return openModes_; }
  const std::vector<std::string>& Commands() const { return commands_; }

  // FileDriver
  std::int32_t KeyCount() const override { return wrapped_->KeyCount(); }
  std::int32_t BlobCount() const override { return wrapped_->BlobCount(); }
  bool Threaded() const override { return wrapped_->Threaded(); }
  FileStatus Open(std::int32_t mode) override;
  FileStatus Create() override;
  FileStatus Build() override;
  FileStatus Send(const std::string& command, std::string& reply) override;
  FileStatus Add(const StoredRecord& record) override;
  FileStatus Put(const StoredRecord& record) override;
  FileStatus Delete() override;
  FileStatus Reget(std::int32_t key, const std::string& position, StoredRecord& record) override;
  FileStatus Set(std::int32_t key) override;
  FileStatus Next(StoredRecord& record) override;
  std::string Position(std::int32_t key) const override { return wrapped_->Position(key); }
  std::int32_t OrderKey() const override { return wrapped_->OrderKey(); }
  FileStatus SetOrderKey(std::int32_t key) override { return wrapped_->SetOrderKey(key); }
  bool FieldCut(std::int32_t field) const override { return wrapped_->FieldCut(field); }
  FileStatus Begin() override;
  FileStatus Commit() override;
  FileStatus Rollback() override;
  FileStatus Count(std::int32_t key, const std::string& before, const RecordFilter& filter,
                   std::int64_t& count) override;
  FileStatus ReadRange(std::int32_t key, const std::string& from, bool backwards, std::int32_t most,
                       const RecordFilter& filter, std::vector<PlacedRecord>& records) override;
  FileStatus Skim(std::int32_t key, const std::string& from, std::int32_t every, std::int32_t most,
                  const RecordFilter& filter, std::vector<std::string>& positions) override;
  Value StateValue(std::int32_t property) const override;
  FileStatus SetStateValue(std::int32_t property, const Value& value) override;

 private:
  // Answers the failure queued for `operation` (and removes it), or else what `call` answers.
  template <class Call>
  FileStatus Answer(Operation operation, Call call);

  std::unique_ptr<FileDriver> wrapped_;
  std::map<Operation, std::deque<FileStatus>> failures_;
  std::vector<std::int32_t> openModes_;
  std::vector<std::string> commands_;
};

}  // namespace rt
