/*
 * Puts a queue of prepared failures in front of another driver. FailNext and
 * FailNextWithDriverError fill a queue kept for each operation, and the overrides that answer a
 * FileStatus pass their work to Answer as a lambda. Answer either takes the oldest queued status
 * or runs the lambda, which makes the same call on the wrapped driver. Open and Send also log
 * their argument before that choice is made.
 */
#include "runtime/data/faulty_file_driver.h"

#include <utility>

#include "runtime/core/error_state.h"

namespace rt {

FaultyFileDriver::FaultyFileDriver(std::unique_ptr<FileDriver> wrapped)
    : wrapped_(std::move(wrapped)) {}

FaultyFileDriver& FaultyFileDriver::FailNext(Operation operation, std::int32_t code) {
  // Indexing the map makes the operation's queue on first use. Failures add up: after codes 5 and
  // 7 are queued for Add, the first Add answers 5, the second 7, and the third reaches the wrapped
  // driver. A queued code of 0 also keeps the call from the wrapped driver, yet reads as done.
  failures_[operation].push_back({.code = code});
  return *this;
}

FaultyFileDriver& FaultyFileDriver::FailNextWithDriverError(Operation operation, std::string code,
                                                            std::string text) {
  // The runtime code is fixed to ErrDriver, as the driver's own code and text have meaning only
  // with it.
  failures_[operation].push_back(
      {.code = ErrDriver, .driverCode = std::move(code), .driverText = std::move(text)});
  return *this;
}

template <class Call>
FileStatus FaultyFileDriver::Answer(Operation operation, Call call) {
  auto& queued = failures_[operation];
  // The lambda runs only here, so a queued failure leaves the wrapped driver's state as it was.
  if (queued.empty()) return call();
  // Moved out before the pop, which destroys the queue's element.
  auto status = std::move(queued.front());
  queued.pop_front();
  return status;
}

FileStatus FaultyFileDriver::Open(std::int32_t mode) {
  openModes_.push_back(mode);
  return Answer(Operation::Open, [&] { return wrapped_->Open(mode); });
}

FileStatus FaultyFileDriver::Create() {
  return Answer(Operation::Create, [&] { return wrapped_->Create(); });
}

FileStatus FaultyFileDriver::Build() {
  return Answer(Operation::Build, [&] { return wrapped_->Build(); });
}

FileStatus FaultyFileDriver::Send(const std::string& command, std::string& reply) {
  commands_.push_back(command);
  return Answer(Operation::Send, [&] { return wrapped_->Send(command, reply); });
}

FileStatus FaultyFileDriver::Add(const StoredRecord& record) {
  return Answer(Operation::Add, [&] { return wrapped_->Add(record); });
}

FileStatus FaultyFileDriver::Put(const StoredRecord& record) {
  return Answer(Operation::Put, [&] { return wrapped_->Put(record); });
}

FileStatus FaultyFileDriver::Delete() {
  return Answer(Operation::Delete, [&] { return wrapped_->Delete(); });
}

FileStatus FaultyFileDriver::Reget(std::int32_t key, const std::string& position,
                                   StoredRecord& record) {
  // On a queued failure `record` keeps what the caller had in it, as the lambda that would fill it
  // never runs.
  return Answer(Operation::Reget, [&] { return wrapped_->Reget(key, position, record); });
}

FileStatus FaultyFileDriver::Set(std::int32_t key) {
  return Answer(Operation::Set, [&] { return wrapped_->Set(key); });
}

FileStatus FaultyFileDriver::Next(StoredRecord& record) {
  return Answer(Operation::Next, [&] { return wrapped_->Next(record); });
}

FileStatus FaultyFileDriver::Begin() {
  return Answer(Operation::Begin, [&] { return wrapped_->Begin(); });
}

FileStatus FaultyFileDriver::Commit() {
  return Answer(Operation::Commit, [&] { return wrapped_->Commit(); });
}

FileStatus FaultyFileDriver::Rollback() {
  return Answer(Operation::Rollback, [&] { return wrapped_->Rollback(); });
}

FileStatus FaultyFileDriver::Count(std::int32_t key, const std::string& before,
                                   const RecordFilter& filter, std::int64_t& count) {
  return Answer(Operation::Count, [&] { return wrapped_->Count(key, before, filter, count); });
}

FileStatus FaultyFileDriver::ReadRange(std::int32_t key, const std::string& from, bool backwards,
                                       std::int32_t most, const RecordFilter& filter,
                                       std::vector<PlacedRecord>& records) {
  return Answer(Operation::ReadRange,
                [&] { return wrapped_->ReadRange(key, from, backwards, most, filter, records); });
}

FileStatus FaultyFileDriver::Skim(std::int32_t key, const std::string& from, std::int32_t every,
                                  std::int32_t most, const RecordFilter& filter,
                                  std::vector<std::string>& positions) {
  return Answer(Operation::Skim,
                [&] { return wrapped_->Skim(key, from, every, most, filter, positions); });
}

// Answers a Value, which has no place for an error code, so it bypasses the queues.
Value FaultyFileDriver::StateValue(std::int32_t property) const {
  return wrapped_->StateValue(property);
}

FileStatus FaultyFileDriver::SetStateValue(std::int32_t property, const Value& value) {
  return Answer(Operation::SetStateValue, [&] { return wrapped_->SetStateValue(property, value); });
}

}  // namespace rt
