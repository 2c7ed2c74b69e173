/*
 * Keeps a data file's records in memory, in a store that several connections can share. The store
 * holds the records, the settings and the owner of an open transaction, and is guarded by its
 * lock; each connection has its own current record, reading order, place in the scan and copy of
 * the record as last read. Put and Delete compare that copy with the store before they write.
 * Writes go straight into the store, and during a transaction the earlier states are logged so
 * that Rollback can put them back.
 */
#include "runtime/data/memory/in_memory_file_driver.h"

#include <limits>
#include <utility>

#include "runtime/core/error_state.h"
#include "runtime/data/record_position.h"

namespace rt {
namespace {

FileStatus Done() {
  return {};
}
FileStatus Failed(std::int32_t code) {
  return {.code = code};
}

}  // namespace

// The layout is copied, not moved, into the other constructor because the body still reads it.
// Only this constructor sets the store's flags; a connection that joins an existing store takes
// them as they are.
InMemoryFileDriver::InMemoryFileDriver(Layout layout)
    : InMemoryFileDriver(layout, std::make_shared<Store>()) {
  store_->exists = layout.exists;
  store_->keysValid = layout.keysValid;
}

InMemoryFileDriver::InMemoryFileDriver(Layout shape, std::shared_ptr<Store> store)
    : shape_(std::move(shape)),
      collation_(shape_.collation ? shape_.collation
                                  : std::shared_ptr<const Collation>(MakeCollation())),
      store_(std::move(store)) {
  // Written back so that OtherConnection, which copies shape_, hands on this same collation
  // instead of making another.
  shape_.collation = collation_;
}

// Compares the key values in turn, then how many there are, then the record number. Two records
// with the same key values, numbers 3 and 7, therefore still have an order, 3 first, and no two
// records share a place.
std::weak_ordering InMemoryFileDriver::Place::operator<=>(const Place& other) const {
  for (std::size_t i = 0; i < values.size() && i < other.values.size(); ++i) {
    const auto* text = std::get_if<std::string>(&values[i]);
    const auto* otherText = std::get_if<std::string>(&other.values[i]);
    if (collation != nullptr && text != nullptr && otherText != nullptr) {
      // Texts the collation holds equal do not settle the order; the next value does, or in the
      // end the number.
      if (const int order = collation->Compare(*text, *otherText); order != 0) {
        return order < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
      }
    } else if (const auto order = values[i] <=> other.values[i]; order != 0) {
      return order < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
    }
  }
  if (const auto order = values.size() <=> other.values.size(); order != 0) return order;
  return number <=> other.number;
}

// Only the shape and the store are passed on; the open mode, the current record and the undo log
// stay with this connection.
std::unique_ptr<InMemoryFileDriver> InMemoryFileDriver::OtherConnection() const {
  return std::unique_ptr<InMemoryFileDriver>(new InMemoryFileDriver(shape_, store_));
}

// Needs no open file and is not logged for Rollback, as it goes past Writable and Log. The current
// record stays as it was.
std::string InMemoryFileDriver::Seed(StoredRecord record) {
  record.blobs.resize(static_cast<std::size_t>(shape_.blobs));
  const std::lock_guard held(store_->lock);
  const auto number = store_->nextRecord++;
  store_->records[number] = std::move(record);
  return std::to_string(number);
}

bool InMemoryFileDriver::KeysValid() const {
  const std::lock_guard held(store_->lock);
  return store_->keysValid;
}

std::vector<StoredRecord> InMemoryFileDriver::Records() const {
  const std::lock_guard held(store_->lock);
  std::vector<StoredRecord> records;
  for (const auto& [number, record] : store_->records) records.push_back(record);
  return records;
}

// Called with the store's lock held, since framedBy belongs to all connections.
FileStatus InMemoryFileDriver::Writable() const {
  if (!open_) return Failed(ErrNotOpen);
  if ((mode_ & kOpenWriteBits) == 0) return Failed(ErrAccessDenied);
  // Another connection's open transaction holds the file.
  if (store_->framedBy != nullptr && store_->framedBy != this) return Failed(ErrAccessDenied);
  return Done();
}

// Has to run before the change, with the lock held. The first state of each record is the one
// kept: a record added and then put twice in a transaction has one entry, without a value, and
// Rollback erases it.
void InMemoryFileDriver::Log(std::int32_t number) {
  if (!undo_) return;
  for (const auto& entry : *undo_) {
    if (entry.number == number) return;  // its first state is kept already
  }
  const auto found = store_->records.find(number);
  undo_->push_back({number, found == store_->records.end()
                                ? std::nullopt
                                : std::optional<StoredRecord>(found->second)});
}

FileStatus InMemoryFileDriver::Open(std::int32_t mode) {
  const std::lock_guard held(store_->lock);
  if (!store_->exists) return Failed(ErrFileNotFound);
  // Build or Create makes the keys valid; until then the file does not open.
  if (!store_->keysValid) return Failed(ErrInvalidKey);
  if (open_) return Failed(ErrAlreadyOpen);
  open_ = true;
  mode_ = mode;
  // A scan from an earlier opening is not carried on; the first Next starts at the first record.
  readFrom_.reset();
  return Done();
}

FileStatus InMemoryFileDriver::Create() {
  if (open_) return Failed(ErrAlreadyOpen);
  const std::lock_guard held(store_->lock);
  // A new file is empty, with its keys built; a file that another connection made meanwhile is
  // kept as it is.
  if (!store_->exists) store_->records.clear();
  store_->exists = true;
  store_->keysValid = true;
  // Leaves the file closed: an Open has to follow before records can be read or written.
  current_ = 0;
  return Done();
}

FileStatus InMemoryFileDriver::Build() {
  const std::lock_guard held(store_->lock);
  if (!store_->exists) return Failed(ErrFileNotFound);
  store_->keysValid = true;
  return Done();
}

FileStatus InMemoryFileDriver::Send(const std::string& command, std::string& reply) {
  // "Name=value" sets a driver setting and answers its previous value; "Name" answers it.
  const std::lock_guard held(store_->lock);
  const auto equals = command.find('=');
  // Without "=" the whole command is the name. "Recover=5" answers the old value of Recover and
  // then stores 5; a name not seen before is entered as empty and answers so. The settings are
  // shared by the store's connections.
  auto& setting = store_->settings[command.substr(0, equals)];
  reply = setting;
  if (equals != std::string::npos) setting = command.substr(equals + 1);
  return Done();
}

FileStatus InMemoryFileDriver::Add(const StoredRecord& record) {
  const std::lock_guard held(store_->lock);
  FileStatus status = Writable();
  if (status.code != ErrNone) return status;
  // The number is taken first so that Log finds no such record and notes it as new. Rollback does
  // not give numbers back, so a position from an undone Add cannot come to mean another record.
  current_ = store_->nextRecord++;
  Log(current_);
  store_->records[current_] = record;
  asRead_ = record;
  return Done();
}

// Sets `found` for Put and Delete, who hold the lock through both the check and the write, so no
// other connection can come between. If another connection has put the record since this one read
// it, the contents differ from asRead_ and the answer is ErrRecordChanged.
FileStatus InMemoryFileDriver::Rewritable(std::map<std::int32_t, StoredRecord>::iterator& found) {
  FileStatus status = Writable();
  if (status.code != ErrNone) return status;
  found = store_->records.find(current_);
  if (found == store_->records.end()) return Failed(ErrNoRecord);
  if (!asRead_ || found->second.data != asRead_->data || found->second.blobs != asRead_->blobs) {
    return Failed(ErrRecordChanged);
  }
  return {};
}

FileStatus InMemoryFileDriver::Put(const StoredRecord& record) {
  const std::lock_guard held(store_->lock);
  std::map<std::int32_t, StoredRecord>::iterator found;
  FileStatus status = Rewritable(found);
  if (status.code != ErrNone) return status;
  Log(current_);
  found->second = record;
  // What was written now counts as read, so a second Put without a read in between passes the
  // check.
  asRead_ = record;
  return Done();
}

FileStatus InMemoryFileDriver::Delete() {
  const std::lock_guard held(store_->lock);
  std::map<std::int32_t, StoredRecord>::iterator found;
  FileStatus status = Rewritable(found);
  if (status.code != ErrNone) return status;
  Log(current_);
  store_->records.erase(found);
  // readFrom_ stays: it holds the key values themselves, not a link to the record, so Next goes on
  // after the place of the deleted one.
  current_ = 0;
  asRead_.reset();
  return Done();
}

FileStatus InMemoryFileDriver::Reget(std::int32_t key, const std::string& position,
                                     StoredRecord& record) {
  if (!open_) return Failed(ErrNotOpen);
  const std::lock_guard held(store_->lock);
  const auto number = PositionRecord(key, position);
  auto& records = store_->records;
  // The number is tested before it is narrowed, as one too large could otherwise turn into that of
  // another record.
  const auto found = number && *number <= std::numeric_limits<std::int32_t>::max()
                         ? records.find(static_cast<std::int32_t>(*number))
                         : records.end();
  if (key < 0 || key > shape_.keys || found == records.end()) return Failed(ErrNoRecord);
  // All checks are done by here, so a failed call changes nothing. The order is set before the
  // place is taken, because Next compares places of one order.
  record = found->second;
  current_ = found->first;
  asRead_ = record;
  orderKey_ = key;
  readFrom_ = PlaceOf(current_);
  return Done();
}

FileStatus InMemoryFileDriver::Set(std::int32_t key) {
  if (!open_) return Failed(ErrNotOpen);
  if (key < 0 || key > shape_.keys) return Failed(ErrNoRecord);
  orderKey_ = key;
  readFrom_.reset();
  return Done();
}

// Goes through all records and keeps the smallest place after readFrom_. With keys c, a, b in
// records 1, 2, 3, the calls give 2, 3, 1 and then ErrNoRecord.
FileStatus InMemoryFileDriver::Next(StoredRecord& record) {
  if (!open_) return Failed(ErrNotOpen);
  const std::lock_guard held(store_->lock);
  std::optional<Place> next;
  for (const auto& [number, stored] : store_->records) {
    auto place = PlaceOf(number);
    if (readFrom_ && place <= *readFrom_) continue;
    if (!next || place < *next) next = std::move(place);
  }
  // The place in the scan is kept, so a record added after it later is still found by another
  // call.
  if (!next) return Failed(ErrNoRecord);
  current_ = next->number;
  record = store_->records.at(current_);
  asRead_ = record;
  readFrom_ = std::move(next);
  return Done();
}

// Once framedBy is set, Writable refuses the other connections' writes; their reads go on and see
// the changes at once. A transaction within a transaction is refused.
FileStatus InMemoryFileDriver::Begin() {
  const std::lock_guard held(store_->lock);
  FileStatus status = Writable();
  if (status.code != ErrNone) return status;
  if (undo_) return Failed(ErrAlreadyOpen);
  undo_.emplace();
  store_->framedBy = this;
  return Done();
}

FileStatus InMemoryFileDriver::Commit() {
  const std::lock_guard held(store_->lock);
  if (!undo_) return Failed(ErrNotOpen);
  // The changes are in the store already; only the way back is dropped.
  undo_.reset();
  store_->framedBy = nullptr;
  return Done();
}

FileStatus InMemoryFileDriver::Rollback() {
  const std::lock_guard held(store_->lock);
  if (!undo_) return Failed(ErrNotOpen);
  for (auto entry = undo_->rbegin(); entry != undo_->rend(); ++entry) {
    // No earlier state means the transaction added the record.
    if (entry->before) {
      store_->records[entry->number] = *entry->before;
    } else {
      store_->records.erase(entry->number);
    }
  }
  undo_.reset();
  store_->framedBy = nullptr;
  // The current record is as the file holds it again.
  const auto found = store_->records.find(current_);
  // Without this, Put would compare the restored record with the undone contents and answer
  // ErrRecordChanged. If the current record was added in the transaction, it is gone and nothing
  // counts as read.
  asRead_ =
      found == store_->records.end() ? std::nullopt : std::optional<StoredRecord>(found->second);
  return Done();
}

// The record must exist, and the lock be held. In record order the place has no values, so the
// number alone decides.
InMemoryFileDriver::Place InMemoryFileDriver::PlaceOf(std::int32_t number,
                                                      std::int32_t orderKey) const {
  const auto& described = shape_.record.keys;
  if (orderKey < 1 || orderKey > static_cast<std::int32_t>(described.size())) {
    return {.number = number};
  }
  // A stored record shorter than the layout reads as the buffer would hold it: padded with spaces.
  auto data = store_->records.at(number).data;
  const auto size = static_cast<std::size_t>(RecordSize(shape_.record));
  if (data.size() < size) data.resize(size, ' ');
  const auto& key = described[static_cast<std::size_t>(orderKey - 1)];
  // Without a collation, texts compare by their plain string order. The pointer is borrowed from
  // collation_, so a place must not outlive it.
  return {.values = KeyValues(shape_.record, key, data),
          .number = number,
          .collation = key.collated ? collation_.get() : nullptr};
}

std::string InMemoryFileDriver::Position(std::int32_t key) const {
  const std::lock_guard held(store_->lock);
  // Another connection may have deleted the current record, hence the look in the store. The text
  // is made from the key and the record number, not the key values, so it stays good when those
  // change.
  if (!store_->records.contains(current_) || key < 0 || key > shape_.keys) return {};
  return PositionText(key, current_);
}

// Works on a closed file too, unlike Set, so an order can be chosen before Open, which keeps it.
FileStatus InMemoryFileDriver::SetOrderKey(std::int32_t key) {
  if (key < 0 || key > shape_.keys) return Failed(ErrNoRecord);
  orderKey_ = key;
  readFrom_.reset();
  return Done();
}

Value InMemoryFileDriver::StateValue(std::int32_t property) const {
  const auto found = stateValues_.find(property);
  return found == stateValues_.end() ? Value{} : found->second;
}

// The value is kept with this connection, not in the store, so other connections do not see it.
FileStatus InMemoryFileDriver::SetStateValue(std::int32_t property, const Value& value) {
  stateValues_[property] = value;
  return Done();
}

}  // namespace rt
