/*
 * Carries data-file operations from the program to the file's driver. Reads go into a scratch
 * record that is loaded into the file only when the driver succeeded; writes hand the driver the
 * file's contents. Operations that read, write or count pass the driver's status to
 * ReportFileStatus, which turns it into the runtime's error state. Calls on a file give the driver
 * key number 0, record order; the FileKey overloads give the key's own number to the same driver
 * call.
 */
#include "runtime/data/file_operations.h"

#include "runtime/core/error_state.h"

namespace rt {
namespace {

// Load runs only on success, so a failed read leaves the buffer and the blobs as they were.
void Reget(DataFile& file, std::int32_t key, const std::string& position) {
  auto& record = file.Scratch();
  const auto status = file.Driver().Reget(key, position, record);
  if (status.code == ErrNone) file.Load(record);
  ReportFileStatus(status);
}

// Blob i of the file, for a PropBlobContents index of -i; null when there is no such blob.
std::string* Blob(DataFile& file, std::int32_t index) {
  // Widened before the sign is turned, since the lowest 32-bit index has no 32-bit opposite. Index
  // -3 gives number 3 and so blobs[2]; 0 and positive indexes give a number below 1 and answer
  // null.
  const auto number = -static_cast<std::int64_t>(index);
  auto& blobs = file.Blobs();
  if (number < 1 || number > static_cast<std::int64_t>(blobs.size())) return nullptr;
  return &blobs[static_cast<std::size_t>(number - 1)];
}

}  // namespace

void ReportFileStatus(const FileStatus& status) {
  if (status.code == ErrNone) {
    // Success clears the state too, so an earlier failure does not outlast the next operation that
    // works.
    ClearRuntimeError();
  } else if (status.code == ErrDriver) {
    SetFileError(status.driverCode, status.driverText);
  } else {
    // A driver's own words for a runtime code (a server's reason) stand in for the standard text.
    SetRuntimeError(status.code, status.driverText);
  }
}

void FileOpen(DataFile& file, std::int32_t mode) {
  const auto status = file.Driver().Open(mode);
  // Clear waits for the driver's success: a refused open must not blank a record the program is
  // working on.
  if (status.code == ErrNone) file.Clear();
  ReportFileStatus(status);
}

void FileCreate(DataFile& file) {
  const auto status = file.Driver().Create();
  if (status.code == ErrNone) file.Clear();
  ReportFileStatus(status);
}

void FileBuild(DataFile& file) {
  ReportFileStatus(file.Driver().Build());
}

std::string FileSend(DataFile& file, const std::string& command) {
  std::string reply;
  ReportFileStatus(file.Driver().Send(command, reply));
  return reply;
}

void FileAdd(DataFile& file) {
  ReportFileStatus(file.Driver().Add(file.Contents()));
}
void FilePut(DataFile& file) {
  ReportFileStatus(file.Driver().Put(file.Contents()));
}
void FileDelete(DataFile& file) {
  ReportFileStatus(file.Driver().Delete());
}

void FileReget(DataFile& file, const std::string& position) {
  Reget(file, 0, position);
}
void FileReget(FileKey& key, const std::string& position) {
  Reget(key.File(), key.Number(), position);
}

void FileSet(DataFile& file) {
  ReportFileStatus(file.Driver().Set(0));
}
void FileSet(FileKey& key) {
  ReportFileStatus(key.File().Driver().Set(key.Number()));
}

// After the last record Load is skipped and the buffer still shows the record before, so a loop
// has to test the error state after each call, not the buffer.
void FileNext(DataFile& file) {
  auto& record = file.Scratch();
  const auto status = file.Driver().Next(record);
  if (status.code == ErrNone) file.Load(record);
  ReportFileStatus(status);
}

// No status comes back here; empty text is the only sign that no record is current.
std::string FilePosition(DataFile& file) {
  return file.Driver().Position(0);
}
std::string FilePosition(FileKey& key) {
  return key.File().Driver().Position(key.Number());
}

bool FileFieldCut(DataFile& file, std::int32_t field) {
  return file.Driver().FieldCut(field);
}

std::int64_t FileCount(DataFile& file, const RecordFilter& filter) {
  std::int64_t count = -1;
  const auto status = file.Driver().Count(0, {}, filter, count);
  ReportFileStatus(status);
  // The status decides, not the number: -1 is answered even if the driver wrote a partial count
  // before it failed.
  return status.code == ErrNone ? count : -1;
}

std::int64_t FileCountBefore(DataFile& file, const std::string& position,
                             const RecordFilter& filter) {
  std::int64_t count = -1;
  const auto status = file.Driver().Count(0, position, filter, count);
  ReportFileStatus(status);
  return status.code == ErrNone ? count : -1;
}
std::int64_t FileCountBefore(FileKey& key, const std::string& position,
                             const RecordFilter& filter) {
  std::int64_t count = -1;
  const auto status = key.File().Driver().Count(key.Number(), position, filter, count);
  ReportFileStatus(status);
  return status.code == ErrNone ? count : -1;
}

std::vector<PlacedRecord> FileReadRange(DataFile& file, const std::string& from, bool backwards,
                                        std::int32_t most, const RecordFilter& filter) {
  std::vector<PlacedRecord> records;
  // The list is returned whatever the status, so an empty or short one means the end of the file
  // only when the error state is clear. FileSkim works the same way.
  ReportFileStatus(file.Driver().ReadRange(0, from, backwards, most, filter, records));
  return records;
}
std::vector<PlacedRecord> FileReadRange(FileKey& key, const std::string& from, bool backwards,
                                        std::int32_t most, const RecordFilter& filter) {
  std::vector<PlacedRecord> records;
  ReportFileStatus(
      key.File().Driver().ReadRange(key.Number(), from, backwards, most, filter, records));
  return records;
}

std::vector<std::string> FileSkim(DataFile& file, const std::string& from, std::int32_t every,
                                  std::int32_t most, const RecordFilter& filter) {
  std::vector<std::string> positions;
  ReportFileStatus(file.Driver().Skim(0, from, every, most, filter, positions));
  return positions;
}
std::vector<std::string> FileSkim(FileKey& key, const std::string& from, std::int32_t every,
                                  std::int32_t most, const RecordFilter& filter) {
  std::vector<std::string> positions;
  ReportFileStatus(key.File().Driver().Skim(key.Number(), from, every, most, filter, positions));
  return positions;
}

Value FileGetProperty(DataFile& file, std::int32_t property, std::int32_t index) {
  auto& driver = file.Driver();
  switch (property) {
    case PropOrderKey: {
      // The driver knows its order by key number, the program by key identity. 0 is record order
      // in both, which works because no key has identity 0.
      const auto key = driver.OrderKey();
      return std::int64_t{key == 0 ? 0 : file.Key(key).Identity()};
    }
    case PropKeyCount:
      return std::int64_t{file.KeyCount()};
    case PropKeyByNumber:
      // An index outside the keys answers an empty Value and sets no error, as an unknown property
      // does.
      if (index < 1 || index > file.KeyCount()) return {};
      return std::int64_t{file.Key(index).Identity()};
    case PropBlobCount:
      return static_cast<std::int64_t>(file.Blobs().size());
    case PropBlobContents: {
      const auto* blob = Blob(file, index);
      return blob == nullptr ? Value{} : Value{*blob};
    }
    case PropThreaded:
      return std::int64_t{driver.Threaded() ? 1 : 0};
    case PropFileLocked:
    case PropRecordHeld:
      return driver.StateValue(property);
    default:
      return {};
  }
}

void FileSetProperty(DataFile& file, std::int32_t property, std::int32_t index, Value value) {
  switch (property) {
    case PropOrderKey: {
      // The value is a key's identity; 0 reads the file in record order.
      const auto identity = static_cast<std::int32_t>(value.Number());
      // A null key has two causes, identity 0 and an identity that no key has, so the next line
      // tests the identity again: the first sets record order, the second leaves the order as it
      // was.
      const auto* key = identity == 0 ? nullptr : file.KeyWithIdentity(identity);
      if (identity == 0 || key != nullptr) file.Driver().SetOrderKey(key ? key->Number() : 0);
      return;
    }
    case PropBlobContents:
      // Changes the blob held with the file's buffer; FileAdd or FilePut takes it to the driver.
      // An index without a blob is ignored.
      if (auto* blob = Blob(file, index)) *blob = value.Text();
      return;
    case PropFileLocked:
    case PropRecordHeld:
      ReportFileStatus(file.Driver().SetStateValue(property, value));
      return;
    default:
      return;
  }
}

}  // namespace rt
