#pragma once
// FileController: one data file of the runtime as the framework uses it.
//
// It opens the file at a thread's first use through a fixed chain of fallbacks (the driver's
// recover command, creating a missing file, rebuilding invalid keys, read-only access), keeps one
// use record per thread key, reports problems through REPORTER with the file's name filled in,
// re-reads a record from a saved position, and keeps snapshots of the record buffer and blobs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "errors/error_reporter.h"
#include "errors/verdict.h"
#include "files/file_records.h"
#include "files/file_use_tracker.h"
#include "runtime/data/data_file.h"
#include "runtime/data/queue.h"

class FileController {
 public:
  virtual ~FileController() = default;

  char* RECBUFFER = {};
  std::int32_t RECSIZE = {};
  std::unique_ptr<rt::Queue<BufferSaveRecord>> BUFFERSAVES = {};
  std::uint8_t MAYCREATE = {};
  ErrorReporter* REPORTER = {};
  rt::DataFile* DATAFILE = {};
  std::string* NAMEVAR = {};  // null: the name is NAMETEXT
  std::string NAMETEXT = {};  // 256 characters
  std::unique_ptr<rt::Queue<ThreadUseRecord>> THREADUSES = {};
  std::unique_ptr<rt::Queue<KeyRecord>> KEYLIST = {};
  std::uint8_t OPENONUSE = {};
  std::int16_t RECOVERVALUE = {};
  std::uint8_t ACCESSMODE = {};  // two low bits: write access; 0 opens read-only
  std::uint8_t KEYINUSE = {};    // KEYLIST entry the file is read by; 0 = record order
  std::unique_ptr<rt::Queue<PositionSaveRecord>> POSITIONSAVES = {};

  // Nonzero when the record buffer and the blobs equal the snapshot `id`, compared as stored
  // copies (trailing spaces do not count, as a restore could not tell them apart); 0 when `id`
  // names no snapshot.
  virtual std::uint8_t SameAsSnapshot(std::uint16_t& id);
  // Adds the record buffer and the blobs as a new record, framed as Framed frames it; VerdictGo
  // when added, else the verdict of the raised "Transaction cancelled" or "Record Insert Error".
  virtual Verdict AddRecord();
  // Called after an insert once the buffer is back at the primed record; nonzero when the file
  // can take no further record.
  virtual std::uint8_t PrepareInsert();
  virtual Verdict RaiseError(std::uint16_t id);
  // Raises `id` as a fatal error whatever its level, for a failure after which the file cannot be
  // used (a damaged file): the message shows once, saying that the program ends, and then the
  // program ends with exit code 0, rather than the error coming back at every use of the file.
  Verdict RaiseFatal(std::uint16_t id);
  // Presents the id noted for the calling thread, with the runtime errors captured when it was
  // noted.
  virtual Verdict RaiseNoted();

  // Binds the controller to its file and the file's record buffer and creates its queues.
  void Start(rt::DataFile& file);
  // Releases the queues and every snapshot in them.
  void Stop();
  // Declares the file open for the calling thread: a deferred open (OPENONUSE) may then happen.
  void DeclareOpen();

  // Runs `write` (one addition, change or delete of the record with its blobs) framed as a
  // transaction on the file, so that the record is written whole or not at all: committed when
  // the write succeeded, rolled back when it failed. Inside a frame that is open already (a bulk
  // load) it joins that one; a file open read-only is not framed. VerdictGo once the write ran,
  // with the runtime's error state as the write (or the commit) left it; when the frame cannot be
  // made, nothing is written and the answer is the verdict of the raised "Transaction cancelled"
  // (21).
  Verdict Framed(const std::function<void()>& write);

  // Runs `write` (a change or delete of the current record) framed as Framed frames it, with the
  // record held (PropRecordHeld) inside the frame before it is written: where the driver's engine
  // can lock a record, no other station may hold or write it until the frame ends. A record that
  // another station holds is not written: the frame is rolled back and "Record not read" (28) is
  // raised, its verdict answered. The hold ends with the frame.
  Verdict FramedOnHeld(const std::function<void()>& write);

  Verdict EnsureOpen(std::uint8_t useType);
  Verdict OpenWithFallbacks(std::uint8_t report);
  void SelectThreadUse();
  void NoteError(std::uint16_t id);
  Verdict RefetchAt(const std::string& position);
  std::string CurrentPosition();
  std::string NameOfFile() const;

  // Snapshots of the record buffer and the blobs.
  std::uint16_t SnapshotBuffer();
  void RestoreSnapshot(std::uint16_t& id, std::uint8_t apply);
  std::uint16_t SnapshotFile();
  // A stored copy: the text without its trailing spaces, one space when nothing is left.
  static std::string CopyText(std::string_view text);

 private:
  // The blobs a snapshot covers: the file's blob count, at most 255.
  std::int32_t SnapshotBlobCount() const;
  // The id of a new snapshot with this many blobs; 0 when no run of ids is free.
  std::int32_t FreeSnapshotId(std::int32_t blobs);
  std::string BufferText() const;
  // KEYLIST entry KEYINUSE's key; null when there is none.
  rt::FileKey* KeyInUse();
};
