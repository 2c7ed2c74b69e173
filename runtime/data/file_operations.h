#pragma once
// The runtime's data-file operations. Each operation that reaches the driver sets the runtime's
// error state (runtime/error_state.h): cleared when it succeeded, else the code it failed with;
// ErrDriver carries the driver's own code and text (FileErrorCode, FileErrorText). Property
// reads and writes and FilePosition leave the error state alone, but for setting the file's state
// values (PropFileLocked, PropRecordHeld), which reach the driver: a record that another
// connection holds answers ErrRecordHeld.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/value.h"
#include "runtime/data/data_file.h"
#include "runtime/data/file_key.h"

namespace rt {

// Sets the error state from what a driver answered: cleared when it succeeded, else its code (and
// for ErrDriver the driver's own code and text; for another code, the driver's text when it gave
// one in place of the standard text). For the runtime's operations over drivers.
void ReportFileStatus(const FileStatus& status);

// A file that opens, or is created, holds no record yet: its buffer is blanked and its blobs
// emptied.
void FileOpen(DataFile& file, std::int32_t mode);
void FileCreate(DataFile& file);
void FileBuild(DataFile& file);
// Sends a driver command ("Recover=5") and answers the driver's reply.
std::string FileSend(DataFile& file, const std::string& command);

// Adds the buffer and the blobs as a new record, which becomes the current one.
void FileAdd(DataFile& file);
// Writes the buffer and the blobs over the current record: only the fields (and blobs) that differ
// from the record as it was read. Put and Delete write only while the record in the file is still
// the one this program read (or wrote) last; otherwise they answer ErrRecordChanged (another
// program changed it) or ErrNoRecord (it is gone), and write nothing.
void FilePut(DataFile& file);
void FileDelete(DataFile& file);

// Reads the record at a position that FilePosition gave, in record order or by a key, into the
// buffer and the blobs. The file is read by that key (or in record order) from then on.
void FileReget(DataFile& file, const std::string& position);
void FileReget(FileKey& key, const std::string& position);
// Sequential reading: FileSet puts the file before its first record in record order, or in the
// key's order; each FileNext reads the next record in that order into the buffer and the blobs
// (it becomes the current record) and sets ErrNoRecord after the last one, leaving the buffer.
// A FileReget in between makes FileNext go on from the record it read. The next record is the
// one after the last record read as the file holds it (not as the buffer shows it), so a scan
// reads each record once and ends, whatever the buffer can hold of it. A driver may hold a read
// of the file from one FileNext to the next; it lets go of it before a write and before the
// program waits for the user (rt::BeforeWaiting, runtime/core/before_waiting.h).
void FileSet(DataFile& file);
void FileSet(FileKey& key);
void FileNext(DataFile& file);

// The current record's position in record order, or by a key; empty when none is current.
std::string FilePosition(DataFile& file);
std::string FilePosition(FileKey& key);

// Whether field `field` (an index into the file's record layout) of the record just read holds
// less than the file does: the value did not fit the buffer whole (a text longer than the field
// or with trailing blanks, a number out of the field's range, a value of another type), so the
// buffer shows it cut. The file keeps the whole value as long as that field is not changed: a
// FilePut writes only the fields whose bytes differ from what the read gave. NULL is not cut.
// Leaves the error state alone.
bool FileFieldCut(DataFile& file, std::int32_t field);

// Reading a file as a list shows it: counts, ranges and skims in record order or in a key's
// order, which leave the buffer, the blobs, the current record, the order the file is read by and
// the place FileNext goes on from as they were (file_driver.h says more). Positions are those
// FilePosition gives for the same order. Each reads only the records `filter` lets through, and
// sets the error state.
//
// The number of records; -1 when they cannot be counted.
std::int64_t FileCount(DataFile& file, const RecordFilter& filter = {});
// The number of records before the one at `position`; -1 when it is gone or they cannot be
// counted.
std::int64_t FileCountBefore(DataFile& file, const std::string& position,
                             const RecordFilter& filter = {});
std::int64_t FileCountBefore(FileKey& key, const std::string& position,
                             const RecordFilter& filter = {});
// Up to `most` records after the one at `from` (from the first when empty), or `backwards` before
// it (from the last), nearest first, each with its position; their blobs are left empty.
std::vector<PlacedRecord> FileReadRange(DataFile& file, const std::string& from, bool backwards,
                                        std::int32_t most, const RecordFilter& filter = {});
std::vector<PlacedRecord> FileReadRange(FileKey& key, const std::string& from, bool backwards,
                                        std::int32_t most, const RecordFilter& filter = {});
// The positions of every `every`-th record after the one at `from` (from the first when empty),
// up to `most` of them, read from the order's key alone.
std::vector<std::string> FileSkim(DataFile& file, const std::string& from, std::int32_t every,
                                  std::int32_t most, const RecordFilter& filter = {});
std::vector<std::string> FileSkim(FileKey& key, const std::string& from, std::int32_t every,
                                  std::int32_t most, const RecordFilter& filter = {});

// Properties: file_driver.h lists them. PropBlobContents is indexed by minus the blob's number.
Value FileGetProperty(DataFile& file, std::int32_t property, std::int32_t index = 0);
void FileSetProperty(DataFile& file, std::int32_t property, std::int32_t index, Value value);

}  // namespace rt
