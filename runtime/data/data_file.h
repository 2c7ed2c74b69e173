#pragma once
// A data file as the program declares it: the program's record buffer, the texts of the current
// record's blobs, the file's keys, and the driver that stores the records.
//
// The record buffer belongs to the program: reads fill it and writes copy from it. The file's
// identity as a 32-bit value is a serial number given when the file is made, so no two files
// (nor keys) of one run share one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/data/file_driver.h"
#include "runtime/data/file_key.h"

namespace rt {

class DataFile {
 public:
  // `buffer` holds `size` bytes and must outlive the file.
  DataFile(char* buffer, std::int32_t size, std::unique_ptr<FileDriver> driver);
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  std::int32_t Identity() const { return identity_; }
  FileDriver& Driver() const { return *driver_; }
  char* Buffer() const { return buffer_; }
  std::int32_t Size() const { return size_; }
  // The blobs of the record in the buffer, blob i at index i - 1.
  std::vector<std::string>& Blobs() { return blobs_; }
  std::int32_t KeyCount() const { return static_cast<std::int32_t>(keys_.size()); }
  // Key number 1 to KeyCount().
  FileKey& Key(std::int32_t number) { return keys_.at(static_cast<std::size_t>(number - 1)); }
  // The file's key with this identity, or null.
  FileKey* KeyWithIdentity(std::int32_t identity);

  // A record for the driver to read into, kept (as Contents' copy is) so that its strings are
  // reused from one operation to the next.
  StoredRecord& Scratch() { return scratch_; }
  // Copies a stored record into the buffer (the rest of the buffer filled with spaces) and the
  // blobs; copies the buffer and the blobs out as a record (into Scratch()).
  void Load(const StoredRecord& record);
  const StoredRecord& Contents();
  // Blanks the buffer (spaces) and empties the blobs: no record is in the buffer.
  void Clear();

 private:
  char* buffer_;
  std::int32_t size_;
  std::unique_ptr<FileDriver> driver_;
  std::int32_t identity_;
  std::vector<std::string> blobs_;
  StoredRecord scratch_;
  std::vector<FileKey> keys_;  // made once, so their addresses stay put
};

}  // namespace rt
