#pragma once
// The runtime's data-file operations. Each operation that reaches the driver sets the runtime's
// error state (runtime/error_state.h): cleared when it succeeded, else the code it failed with;
// ErrDriver carries the driver's own code and text (FileErrorCode, FileErrorText). Property
// reads and writes and FilePosition leave the error state alone.

#include <cstdint>
#include <string>

#include "runtime/core/value.h"
#include "runtime/data/data_file.h"
#include "runtime/data/file_key.h"

namespace rt {

// A file that opens, or is created, holds no record yet: its buffer is blanked and its blobs
// emptied.
void FileOpen(DataFile& file, std::int32_t mode);
void FileCreate(DataFile& file);
void FileBuild(DataFile& file);
// Sends a driver command ("Recover=5") and answers the driver's reply.
std::string FileSend(DataFile& file, const std::string& command);

// Adds the buffer and the blobs as a new record, which becomes the current one.
void FileAdd(DataFile& file);
// Writes the buffer and the blobs over the current record.
void FilePut(DataFile& file);
void FileDelete(DataFile& file);

// Reads the record at a position that FilePosition gave, in record order or by a key, into the
// buffer and the blobs. The file is read by that key (or in record order) from then on.
void FileReget(DataFile& file, const std::string& position);
void FileReget(FileKey& key, const std::string& position);
// Sequential reading: FileSet puts the file before its first record in record order, or in the
// key's order; each FileNext reads the next record in that order into the buffer and the blobs
// (it becomes the current record) and sets ErrNoRecord after the last one, leaving the buffer.
// A FileReget in between makes FileNext go on from the record it read.
void FileSet(DataFile& file);
void FileSet(FileKey& key);
void FileNext(DataFile& file);

// The current record's position in record order, or by a key; empty when none is current.
std::string FilePosition(DataFile& file);
std::string FilePosition(FileKey& key);

// Properties: file_driver.h lists them. PropBlobContents is indexed by minus the blob's number.
Value FileGetProperty(DataFile& file, std::int32_t property, std::int32_t index = 0);
void FileSetProperty(DataFile& file, std::int32_t property, std::int32_t index, Value value);

}  // namespace rt
