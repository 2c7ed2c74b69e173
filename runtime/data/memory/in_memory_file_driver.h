#pragma once
// The in-memory data-file driver: a whole file kept in memory, for tests.
//
// It keeps records in record order (each with a serial record number), numbered keys, blobs and
// the file's state values, and behaves as a file would: opening a missing file answers
// ErrFileNotFound, a file with invalid keys ErrInvalidKey, an open file ErrAlreadyOpen; writes
// need the file open with write access. A test that wants an operation to fail wraps the driver
// in FaultyFileDriver, which also keeps the commands and open modes asked for.
//
// Positions: in record order the record number ("7"); by key k, "k:" and the record number
// ("2:7"). A position is re-read only by the key (or record order) it was taken by.
//
// Connections: OtherConnection gives another driver over the same file, as another program would
// open it, with its own open state, current record, reading order and transaction; the records,
// the file's state and the driver commands' settings are shared (and guarded, so connections may
// live on different threads). A Put or Delete writes only while the record is still the one this
// connection read (or wrote) last: else ErrRecordChanged, or ErrNoRecord when it is gone.
// Transactions keep an undo log of the records they wrote; while one is open, other connections'
// writes and transactions answer ErrAccessDenied, as a file held by another program does.
//
// Sequential reading goes in record order, or by key k in the order of the values of the fields
// that the layout's record layout gives key k (records with equal values in record order; the
// texts of a collated key in the collation's order); a key the record layout does not describe
// reads in record order. Changing the order key puts the file before its first record. A list's
// filter finds through the same collation.

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/collation.h"
#include "runtime/data/field_values.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/record_layout.h"

namespace rt {

class InMemoryFileDriver final : public FileDriver {
 public:
  struct Layout {
    std::int32_t keys = 0;
    std::int32_t blobs = 0;
    bool threaded = false;
    bool exists = true;
    bool keysValid = true;
    RecordLayout record;  // for the order of sequential reads by key
    // For collated keys and lists' filters; null: the user's language's.
    std::shared_ptr<const Collation> collation;
  };

  explicit InMemoryFileDriver(Layout layout);
  // Another connection to the same file; its open mode is its own.
  std::unique_ptr<InMemoryFileDriver> OtherConnection() const;

  // Stores a record directly (the file need not be open) and answers its record-order position.
  std::string Seed(StoredRecord record);

  bool KeysValid() const;
  // The records in record order.
  std::vector<StoredRecord> Records() const;

  // FileDriver
  std::int32_t KeyCount() const override { return shape_.keys; }
  std::int32_t BlobCount() const override { return shape_.blobs; }
  bool Threaded() const override { return shape_.threaded; }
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
  std::string Position(std::int32_t key) const override;
  std::int32_t OrderKey() const override { return orderKey_; }
  FileStatus SetOrderKey(std::int32_t key) override;
  bool FieldCut(std::int32_t) const override { return false; }  // bytes are held whole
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
  // What every connection to the file shares.
  struct Store {
    std::mutex lock;
    bool exists = true;
    bool keysValid = true;
    std::int32_t nextRecord = 1;
    std::map<std::int32_t, StoredRecord> records;
    std::map<std::string, std::string> settings;   // driver commands "Name=value"
    const InMemoryFileDriver* framedBy = nullptr;  // the connection whose transaction is open
  };
  // A record as it was before a transaction first wrote it; none = it did not exist.
  struct Undo {
    std::int32_t number;
    std::optional<StoredRecord> before;
  };

  InMemoryFileDriver(Layout shape, std::shared_ptr<Store> store);
  // ErrNotOpen or ErrAccessDenied when the file cannot be written now. The store is locked.
  FileStatus Writable() const;
  // Writable, and the current record (`found`) still as this connection read it: ErrNoRecord when
  // it is gone, ErrRecordChanged when another connection changed it. The store is locked.
  FileStatus Rewritable(std::map<std::int32_t, StoredRecord>::iterator& found);
  // Keeps what record `number` was before this connection's transaction first changes it.
  void Log(std::int32_t number);

  // Where a record stands in the order the file is read by: its key's values (texts compared by
  // `collation` when the key is collated), then its number.
  struct Place {
    std::vector<FieldValue> values;
    std::int32_t number = 0;
    const Collation* collation = nullptr;
    std::weak_ordering operator<=>(const Place& other) const;
    bool operator==(const Place& other) const { return (*this <=> other) == 0; }
  };
  Place PlaceOf(std::int32_t number) const { return PlaceOf(number, orderKey_); }
  Place PlaceOf(std::int32_t number, std::int32_t key) const;
  // For a list's reads (in_memory_ranges.cpp): every record's place in the order of `key`,
  // sorted, the index in it of the record at `position` (the count when `position` is empty) and
  // the index of the first place after that record (0 when `position` is empty); ErrNoRecord when
  // no record is there. Only the records `filter` lets through have places.
  FileStatus Ordered(std::int32_t key, const std::string& position, const RecordFilter& filter,
                     std::vector<Place>& places, std::size_t& at, std::size_t& after) const;
  // Whether record `number` passes `filter`, whose part `finder` finds.
  bool Passes(std::int32_t number, const RecordFilter& filter, const TextFinder& finder) const;

  Layout shape_;  // the keys, blobs and record layout; the file's state is in the store
  std::shared_ptr<const Collation> collation_;
  std::shared_ptr<Store> store_;
  bool open_ = false;
  std::int32_t mode_ = 0;
  std::int32_t orderKey_ = 0;
  std::int32_t current_ = 0;               // record number of the current record, 0 = none
  std::optional<StoredRecord> asRead_;     // the current record as this connection read it
  std::optional<Place> readFrom_;          // the record Next goes on from; none = before the first
  std::optional<std::vector<Undo>> undo_;  // while a transaction is open
  std::map<std::int32_t, Value> stateValues_;
};

}  // namespace rt
