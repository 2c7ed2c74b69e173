#pragma once
// The data-file driver interface: what the runtime asks of the storage behind one data file.
//
// A driver keeps the file's records (bytes plus the texts of their blobs), knows the file's keys
// by number (1 to the key count), and reports a position of its current record as a text, in
// record order or by one of its keys. Every operation answers a FileStatus; the runtime turns it
// into its error state. The driver knows nothing of the program's record buffer: the runtime
// copies records between the buffer and the driver.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/value.h"

namespace rt {

// The bits of a file's access mode (FileDriver::Open, DataFile's FileOpen): the low four say how
// this program uses the file, of which the two lowest ask for write access (0 opens it
// read-only); the high four say what other users of the file may do at the same time.
inline constexpr std::int32_t kOpenWriteBits = 0x03;
inline constexpr std::int32_t kOpenAccessBits = 0x0F;
inline constexpr std::int32_t kOpenSharingBits = 0xF0;
inline constexpr std::int32_t kOpenReadWrite = 0x02;
inline constexpr std::int32_t kOpenDenyAll = 0x10;
inline constexpr std::int32_t kOpenDenyWrite = 0x20;
inline constexpr std::int32_t kOpenDenyRead = 0x30;
inline constexpr std::int32_t kOpenDenyNone = 0x40;

// Data-file properties (FileGetProperty, FileSetProperty).
enum FileProperty : std::int32_t {
  PropOrderKey = 29440,      // identity of the key the file is read by now; 0 = record order
  PropFileLocked = 29444,    // 1 while this program holds the whole file locked
  PropRecordHeld = 29445,    // 1 while this program holds the current record for writing
  PropKeyCount = 29455,      // number of the file's keys
  PropBlobCount = 29457,     // number of blobs in each record
  PropKeyByNumber = 31851,   // indexed by key number: that key's identity
  PropThreaded = 31893,      // 1 for a per-thread file
  PropBlobContents = 31935,  // indexed by minus the blob's number: the blob's text
};

// What one driver operation answered: a runtime error code (0 = done); for ErrDriver, the
// driver's own code and text.
struct FileStatus {
  std::int32_t code = 0;
  std::string driverCode;
  std::string driverText;
};

// One stored record: the record buffer's bytes and the texts of its blobs.
struct StoredRecord {
  std::string data;
  std::vector<std::string> blobs;
};

// One record of a range that a list reads, with its position by the order it was read in.
struct PlacedRecord {
  StoredRecord record;
  std::string position;
};

// Which records a list shows: those of which one of `fields` (indexes into the record layout's
// fields) holds `part`, found as rt::Collation finds, letter case and accents aside; every record
// when `part` is empty.
struct RecordFilter {
  std::vector<std::int32_t> fields;
  std::string part;

  bool Everything() const { return part.empty(); }
  bool operator==(const RecordFilter&) const = default;
};

class FileDriver {
 public:
  virtual ~FileDriver() = default;

  // The file's layout, known whether or not it is open.
  virtual std::int32_t KeyCount() const = 0;
  virtual std::int32_t BlobCount() const = 0;
  virtual bool Threaded() const = 0;

  // `mode`: the access mode (kOpenWriteBits and the rest above).
  virtual FileStatus Open(std::int32_t mode) = 0;
  virtual FileStatus Create() = 0;
  // Rebuilds the file's keys.
  virtual FileStatus Build() = 0;
  // A driver command such as "Recover=5"; `reply` receives the driver's answer.
  virtual FileStatus Send(const std::string& command, std::string& reply) = 0;

  // Adds a record; it becomes the current record.
  virtual FileStatus Add(const StoredRecord& record) = 0;
  // Writes over the current record.
  virtual FileStatus Put(const StoredRecord& record) = 0;
  // Deletes the current record; none is current afterwards.
  virtual FileStatus Delete() = 0;
  // Reads the record at `position`, as Position gave it for the same key (0 = record order); it
  // becomes the current record and the file is read by that key from then on.
  virtual FileStatus Reget(std::int32_t key, const std::string& position, StoredRecord& record) = 0;
  // Puts the file before its first record in the order of key number `key` (0 = record order); the
  // file is read by that key from then on.
  virtual FileStatus Set(std::int32_t key) = 0;
  // Reads the record after the one last read by Set, Next or Reget, in the order the file is read
  // by; it becomes the current record. ErrNoRecord after the last one.
  virtual FileStatus Next(StoredRecord& record) = 0;
  // The current record's position by key number `key` (0 = record order); empty when there is no
  // current record.
  virtual std::string Position(std::int32_t key) const = 0;
  // The number of the key the file is read by now; 0 = record order.
  virtual std::int32_t OrderKey() const = 0;
  virtual FileStatus SetOrderKey(std::int32_t key) = 0;

  // Whether field `field` (an index into the record layout's fields) of the record just read
  // holds less than the file does: the value did not fit the buffer whole (a longer text, a
  // number out of the field's range, a value of another type). NULL is not cut. False when there
  // is no current record or the driver stores records as bytes.
  virtual bool FieldCut(std::int32_t field) const = 0;

  // Transactions: the writes between Begin and Commit are written together, or with Rollback none
  // of them. Begin needs the file open for writing; it answers ErrAccessDenied when another
  // program (or connection) holds the file and ErrAlreadyOpen when this connection has a
  // transaction open. Commit and Rollback answer ErrNotOpen when none is open; after a failed
  // Commit the transaction is still open.
  virtual FileStatus Begin() = 0;
  virtual FileStatus Commit() = 0;
  virtual FileStatus Rollback() = 0;

  // Reading the file as a list shows it, by rows in an order (`key` 0 = record order). These
  // leave the current record, the order the file is read by and the place Next goes on from as
  // they were, so a list can read while a form works on a record, and each ends its read before it
  // answers. A position is one that Position gave for the same order; a position whose record is
  // gone answers ErrNoRecord. Each reads only the records `filter` lets through: a position's
  // record need not be one of them.
  //
  // The number of records; with a position `before`, of those before its record in the order.
  virtual FileStatus Count(std::int32_t key, const std::string& before, const RecordFilter& filter,
                           std::int64_t& count) = 0;
  // Up to `most` records that follow the one at `from` in the order, from the first when `from`
  // is empty; `backwards`: those before it (from the last), nearest first. Fields only: their
  // blobs are left empty.
  virtual FileStatus ReadRange(std::int32_t key, const std::string& from, bool backwards,
                               std::int32_t most, const RecordFilter& filter,
                               std::vector<PlacedRecord>& records) = 0;
  // The positions of the `every`-th, 2 x `every`-th, ... records after the one at `from` (from
  // the first when empty) in the order, up to `most` of them. Reads only what places a record in
  // the order (a key's index), so a list can find a far row without reading every record before it
  // (and, with a filter, the fields the filter looks in).
  virtual FileStatus Skim(std::int32_t key, const std::string& from, std::int32_t every,
                          std::int32_t most, const RecordFilter& filter,
                          std::vector<std::string>& positions) = 0;

  // The driver's file state values: PropFileLocked and PropRecordHeld. A driver whose engine can
  // lock a record holds the current record while PropRecordHeld is 1: setting it answers
  // ErrRecordHeld when another connection holds that record, and the state stays 0.
  virtual Value StateValue(std::int32_t property) const = 0;
  virtual FileStatus SetStateValue(std::int32_t property, const Value& value) = 0;
};

}  // namespace rt
