#include "runtime/data/memory/in_memory_file_driver.h"

#include <limits>
#include <utility>

#include "runtime/core/error_state.h"
#include "runtime/data/record_position.h"

namespace rt {
namespace {

constexpr std::int32_t kWriteAccess = 0x03;

FileStatus Done() {
  return {};
}
FileStatus Failed(std::int32_t code) {
  return {.code = code};
}

}  // namespace

InMemoryFileDriver::InMemoryFileDriver(Layout layout) : layout_(layout) {}

InMemoryFileDriver& InMemoryFileDriver::FailNext(Operation operation, std::int32_t code) {
  failures_[operation].push_back(Failed(code));
  return *this;
}

InMemoryFileDriver& InMemoryFileDriver::FailNextWithDriverError(Operation operation,
                                                                std::string code,
                                                                std::string text) {
  failures_[operation].push_back(
      {.code = ErrDriver, .driverCode = std::move(code), .driverText = std::move(text)});
  return *this;
}

std::string InMemoryFileDriver::Seed(StoredRecord record) {
  record.blobs.resize(static_cast<std::size_t>(layout_.blobs));
  const auto number = nextRecord_++;
  records_[number] = std::move(record);
  return std::to_string(number);
}

std::vector<StoredRecord> InMemoryFileDriver::Records() const {
  std::vector<StoredRecord> records;
  for (const auto& [number, record] : records_) records.push_back(record);
  return records;
}

bool InMemoryFileDriver::Scripted(Operation operation, FileStatus& status) {
  auto& queued = failures_[operation];
  if (queued.empty()) return false;
  status = std::move(queued.front());
  queued.pop_front();
  return true;
}

FileStatus InMemoryFileDriver::Writable() const {
  if (!open_) return Failed(ErrNotOpen);
  if ((mode_ & kWriteAccess) == 0) return Failed(ErrAccessDenied);
  return Done();
}

FileStatus InMemoryFileDriver::Open(std::int32_t mode) {
  openModes_.push_back(mode);
  FileStatus status;
  if (Scripted(Operation::Open, status)) return status;
  if (!layout_.exists) return Failed(ErrFileNotFound);
  if (!layout_.keysValid) return Failed(ErrInvalidKey);
  if (open_) return Failed(ErrAlreadyOpen);
  open_ = true;
  mode_ = mode;
  readFrom_.reset();
  return Done();
}

FileStatus InMemoryFileDriver::Create() {
  FileStatus status;
  if (Scripted(Operation::Create, status)) return status;
  if (open_) return Failed(ErrAlreadyOpen);
  // A new file is empty, with its keys built.
  layout_.exists = true;
  layout_.keysValid = true;
  records_.clear();
  current_ = 0;
  return Done();
}

FileStatus InMemoryFileDriver::Build() {
  FileStatus status;
  if (Scripted(Operation::Build, status)) return status;
  if (!layout_.exists) return Failed(ErrFileNotFound);
  layout_.keysValid = true;
  return Done();
}

FileStatus InMemoryFileDriver::Send(const std::string& command, std::string& reply) {
  commands_.push_back(command);
  FileStatus status;
  if (Scripted(Operation::Send, status)) return status;
  // "Name=value" sets a driver setting and answers its previous value; "Name" answers it.
  const auto equals = command.find('=');
  auto& setting = settings_[command.substr(0, equals)];
  reply = setting;
  if (equals != std::string::npos) setting = command.substr(equals + 1);
  return Done();
}

FileStatus InMemoryFileDriver::Add(const StoredRecord& record) {
  FileStatus status;
  if (Scripted(Operation::Add, status)) return status;
  status = Writable();
  if (status.code != ErrNone) return status;
  current_ = nextRecord_++;
  records_[current_] = record;
  return Done();
}

FileStatus InMemoryFileDriver::Put(const StoredRecord& record) {
  FileStatus status;
  if (Scripted(Operation::Put, status)) return status;
  status = Writable();
  if (status.code != ErrNone) return status;
  const auto found = records_.find(current_);
  if (found == records_.end()) return Failed(ErrNoRecord);
  found->second = record;
  return Done();
}

FileStatus InMemoryFileDriver::Delete() {
  FileStatus status;
  if (Scripted(Operation::Delete, status)) return status;
  status = Writable();
  if (status.code != ErrNone) return status;
  if (records_.erase(current_) == 0) return Failed(ErrNoRecord);
  current_ = 0;
  return Done();
}

FileStatus InMemoryFileDriver::Reget(std::int32_t key, const std::string& position,
                                     StoredRecord& record) {
  FileStatus status;
  if (Scripted(Operation::Reget, status)) return status;
  if (!open_) return Failed(ErrNotOpen);
  const auto number = PositionRecord(key, position);
  const auto found = number && *number <= std::numeric_limits<std::int32_t>::max()
                         ? records_.find(static_cast<std::int32_t>(*number))
                         : records_.end();
  if (key < 0 || key > layout_.keys || found == records_.end()) return Failed(ErrNoRecord);
  record = found->second;
  current_ = found->first;
  orderKey_ = key;
  readFrom_ = PlaceOf(current_);
  return Done();
}

FileStatus InMemoryFileDriver::Set(std::int32_t key) {
  FileStatus status;
  if (Scripted(Operation::Set, status)) return status;
  if (!open_) return Failed(ErrNotOpen);
  if (key < 0 || key > layout_.keys) return Failed(ErrNoRecord);
  orderKey_ = key;
  readFrom_.reset();
  return Done();
}

FileStatus InMemoryFileDriver::Next(StoredRecord& record) {
  FileStatus status;
  if (Scripted(Operation::Next, status)) return status;
  if (!open_) return Failed(ErrNotOpen);
  std::optional<Place> next;
  for (const auto& [number, stored] : records_) {
    auto place = PlaceOf(number);
    if (readFrom_ && place <= *readFrom_) continue;
    if (!next || place < *next) next = std::move(place);
  }
  if (!next) return Failed(ErrNoRecord);
  current_ = next->number;
  record = records_.at(current_);
  readFrom_ = std::move(next);
  return Done();
}

InMemoryFileDriver::Place InMemoryFileDriver::PlaceOf(std::int32_t number) const {
  const auto& described = layout_.record.keys;
  if (orderKey_ < 1 || orderKey_ > static_cast<std::int32_t>(described.size())) {
    return {.number = number};
  }
  // A stored record shorter than the layout reads as the buffer would hold it: padded with spaces.
  auto data = records_.at(number).data;
  const auto size = static_cast<std::size_t>(RecordSize(layout_.record));
  if (data.size() < size) data.resize(size, ' ');
  const auto& key = described[static_cast<std::size_t>(orderKey_ - 1)];
  return {.values = KeyValues(layout_.record, key, data), .number = number};
}

std::string InMemoryFileDriver::Position(std::int32_t key) const {
  if (!records_.contains(current_) || key < 0 || key > layout_.keys) return {};
  return PositionText(key, current_);
}

FileStatus InMemoryFileDriver::SetOrderKey(std::int32_t key) {
  if (key < 0 || key > layout_.keys) return Failed(ErrNoRecord);
  orderKey_ = key;
  readFrom_.reset();
  return Done();
}

Value InMemoryFileDriver::StateValue(std::int32_t property) const {
  const auto found = stateValues_.find(property);
  return found == stateValues_.end() ? Value{} : found->second;
}

void InMemoryFileDriver::SetStateValue(std::int32_t property, const Value& value) {
  stateValues_[property] = value;
}

}  // namespace rt
