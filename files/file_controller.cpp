#include "files/file_controller.h"

#include <algorithm>

#include "errors/catalogue_ids.h"
#include "files/file_module.h"
#include "runtime/core/error_state.h"
#include "runtime/core/threads.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/transaction.h"

namespace {

// The first attempt may end in a repair (read-only fallback, create or key rebuild), and the
// second opens the result.
constexpr std::int32_t kOpenAttempts = 2;
// A snapshot's blobs are numbered by one byte.
constexpr std::int64_t kMostBlobs = 255;
constexpr std::int32_t kHighestSnapshotId = 0xFFFF;

// Entries are added in this order, so the last one holds the highest id, which FreeSnapshotId
// relies on.
const auto kBySaveId = rt::By(&BufferSaveRecord::SAVEID);
const auto kByThreadKey = rt::By(&ThreadUseRecord::USETHREAD);

bool Failed() {
  return rt::RuntimeErrorCode() != rt::ErrNone;
}

// The runtime's error state as one operation left it, to be put back later.
struct ErrorStateCopy {
  // The initialisers read the state at construction, so creating a copy, or assigning {} to one,
  // captures the state of that moment.
  std::int32_t code = rt::RuntimeErrorCode();
  std::string text = rt::RuntimeErrorText();
  std::string fileCode = rt::FileErrorCode();
  std::string fileText = rt::FileErrorText();

  void Reinstate() const {
    if (code == rt::ErrDriver) {
      rt::SetFileError(fileCode, fileText);
    } else {
      rt::SetRuntimeError(code, text);
    }
  }
};

std::uint8_t LowByte(const rt::Value& value) {
  return static_cast<std::uint8_t>(value.Number());
}

}  // namespace

std::uint8_t FileController::SameAsSnapshot(std::uint16_t& id) {
  // Both sides go through CopyText, so a difference in trailing spaces alone does not count. A
  // missing entry counts as different.
  const auto same = [this](std::int32_t entry, std::string_view text) {
    BUFFERSAVES->buffer.SAVEID = entry;
    rt::QueueGetByKey(*BUFFERSAVES, kBySaveId);
    return !Failed() && BUFFERSAVES->buffer.SAVEDATA == CopyText(text);
  };
  if (id == 0 || !same(id, BufferText())) return 0;
  const auto blobs = SnapshotBlobCount();
  for (std::int32_t i = 1; i <= blobs; ++i) {
    if (!same(id + i, rt::FileGetProperty(*DATAFILE, rt::PropBlobContents, -i).Text())) return 0;
  }
  return 1;
}

Verdict FileController::AddRecord() {
  SelectThreadUse();
  const Verdict framed = Framed([this] { rt::FileAdd(*DATAFILE); });
  if (framed != VerdictGo) return framed;
  // Framed answers VerdictGo even when the write failed; the failure is left in the error state
  // and becomes a message here.
  return Failed() ? RaiseError(msg::kRecordInsertError) : VerdictGo;
}

// Inside a transaction that is already open the write simply joins it, and committing or rolling
// back is left to whoever began it.
Verdict FileController::Framed(const std::function<void()>& write) {
  // A file open read-only takes no write, framed or not: its own failure says so better.
  if (rt::TransactionOpen() || (ACCESSMODE & rt::kOpenWriteBits) == 0) {
    write();
    return VerdictGo;
  }
  rt::TransactionBegin({DATAFILE});
  if (Failed()) return RaiseError(msg::kTransactionCancelled);
  write();
  if (Failed()) {
    // The rollback may overwrite the error state, and AddRecord still has to report why the write
    // failed.
    const ErrorStateCopy failed;
    rt::TransactionRollback();
    failed.Reinstate();
  } else {
    rt::TransactionCommit();
  }
  return VerdictGo;
}

Verdict FileController::FramedOnHeld(const std::function<void()>& write) {
  bool heldElsewhere = false;
  const Verdict framed = Framed([&] {
    rt::FileSetProperty(*DATAFILE, rt::PropRecordHeld, 0, rt::Value{std::int64_t{1}});
    // A hold that fails otherwise (the record is gone) leaves it to the write to say so.
    heldElsewhere = rt::RuntimeErrorCode() == rt::ErrRecordHeld;
    if (!heldElsewhere) write();
  });
  // A driver that locks nothing keeps the state as set: the hold ends here, whatever the write did.
  if (rt::FileGetProperty(*DATAFILE, rt::PropRecordHeld, 0).Number() != 0) {
    const ErrorStateCopy written;
    rt::FileSetProperty(*DATAFILE, rt::PropRecordHeld, 0, rt::Value{std::int64_t{0}});
    written.Reinstate();
  }
  if (framed != VerdictGo) return framed;
  return heldElsewhere ? RaiseError(msg::kRecordNotRead) : VerdictGo;
}

std::uint8_t FileController::PrepareInsert() {
  // The restored buffer is the next record's start; a file opened read-only takes no record.
  return (ACCESSMODE & rt::kOpenWriteBits) == 0 ? 1 : 0;
}

Verdict FileController::RaiseError(std::uint16_t id) {
  return REPORTER->Raise(id);
}

Verdict FileController::RaiseFatal(std::uint16_t id) {
  REPORTER->SetFileName(NameOfFile());
  // Captured before SelectEntry, whose queue reads can change the error state. EndProgram is then
  // called directly, whatever level the entry has.
  REPORTER->CaptureRuntimeErrors();
  REPORTER->SelectEntry(id);
  return REPORTER->EndProgram();
}

Verdict FileController::RaiseNoted() {
  // NoteError captured the runtime errors when the failure happened; capturing again here would
  // quote whatever ran since.
  return REPORTER->Dispatch(THREADUSES->buffer.ERRORID);
}

void FileController::Start(rt::DataFile& file) {
  DATAFILE = &file;
  RECBUFFER = file.Buffer();
  RECSIZE = file.Size();
  BUFFERSAVES = rt::QueueNew<BufferSaveRecord>();
  THREADUSES = rt::QueueNew<ThreadUseRecord>();
  KEYLIST = rt::QueueNew<KeyRecord>();
  POSITIONSAVES = rt::QueueNew<PositionSaveRecord>();
}

void FileController::Stop() {
  rt::QueueDispose(BUFFERSAVES);
  rt::QueueDispose(THREADUSES);
  rt::QueueDispose(KEYLIST);
  rt::QueueDispose(POSITIONSAVES);
}

void FileController::DeclareOpen() {
  SelectThreadUse();
  // Only counts the declaration. The opening is left to EnsureOpen, which raises a usage error
  // when it would have to open a file whose count is 0.
  ++THREADUSES->buffer.OPENCOUNT;
  rt::QueuePut(*THREADUSES);
}

Verdict FileController::EnsureOpen(std::uint8_t useType) {
  SelectThreadUse();
  if (useType != UseNoTracking && FileUseLog.TrackUse(DATAFILE->Identity(), useType, REPORTER)) {
    FileUseLog.HoldPosition(SnapshotFile());
  }
  if (OPENONUSE == 0) return VerdictGo;
  const auto& use = THREADUSES->buffer;
  if (use.ISOPEN != 0) return VerdictGo;
  if (use.OPENCOUNT == 0) return RaiseError(msg::kFileUsageError);
  // The open may read into the record buffer and the blobs; they come out as they went in.
  auto saved = SnapshotBuffer();
  const auto verdict = OpenWithFallbacks(1);
  // Runs after a failed open too, so the snapshot's entries are released either way.
  RestoreSnapshot(saved, 1);
  return verdict;
}

Verdict FileController::OpenWithFallbacks(std::uint8_t report) {
  // Without a report the error is still noted in the thread's row, and the caller just gets
  // VerdictStop.
  const auto finish = [this, report] { return report != 0 ? RaiseNoted() : VerdictStop; };
  ErrorStateCopy lastOpen;
  for (std::int32_t attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    rt::FileOpen(*DATAFILE, ACCESSMODE);
    if (rt::RuntimeErrorCode() == rt::ErrAccessDenied) {
      rt::FileSend(*DATAFILE, "Recover=" + std::to_string(RECOVERVALUE));
      rt::FileOpen(*DATAFILE, ACCESSMODE);
    }
    lastOpen = {};
    switch (rt::RuntimeErrorCode()) {
      case rt::ErrNone:
      case rt::ErrAlreadyOpen: {
        auto& use = THREADUSES->buffer;
        use.ISOPEN = 1;
        use.MARK1 = 0;
        use.MARK2 = 0;
        rt::QueuePut(*THREADUSES);
        return VerdictGo;
      }
      case rt::ErrAccessDenied:
        // Without write access there is nothing left to fall back to. A denied writable open is
        // therefore tried again read-only, and a second denial ends as a file access error.
        if ((ACCESSMODE & rt::kOpenWriteBits) == 0) break;
        // Read-only from now on, for every later open too.
        ACCESSMODE &= static_cast<std::uint8_t>(~rt::kOpenAccessBits);
        RaiseError(msg::kAccessDenied);
        continue;
      case rt::ErrFileNotFound:
        if (MAYCREATE == 0) break;
        rt::FileCreate(*DATAFILE);
        if (!Failed()) continue;
        NoteError(msg::kFileCreationError);
        return finish();
      case rt::ErrInvalidKey:
        NoteError(msg::kInvalidKey);
        if (report == 0) return VerdictStop;
        RaiseNoted();
        rt::FileBuild(*DATAFILE);
        if (!Failed()) continue;
        return RaiseError(msg::kKeyNotBuilt);
      default:
        break;
    }
    // Every other outcome is a failure of the file's access.
    NoteError(msg::kFileAccessError);
    return finish();
  }
  // The attempts are used up. What ran since the last open (a create, a key rebuild, a raised
  // message) has cleared the error state; the message quotes the open's failure instead.
  lastOpen.Reinstate();
  NoteError(msg::kFileAccessError);
  return finish();
}

void FileController::SelectThreadUse() {
  const auto threaded = rt::FileGetProperty(*DATAFILE, rt::PropThreaded, 0).IsSet();
  const auto key = threaded ? rt::ThreadNumber() : 1;
  auto& use = THREADUSES->buffer;
  use.USETHREAD = key;
  rt::QueueGetByKey(*THREADUSES, kByThreadKey);
  if (Failed()) {
    // A failed lookup can leave another row's values in the buffer; without the reset a new thread
    // could start with a foreign open count.
    use = {};
    use.USETHREAD = key;
    rt::QueueAddByKey(*THREADUSES, kByThreadKey);
  }
  REPORTER->SetFileName(NameOfFile());
}

void FileController::NoteError(std::uint16_t id) {
  REPORTER->CaptureRuntimeErrors();
  // The id is cut to one byte, so it must not exceed 255; the built-in ones end at 41. The caller
  // must have made the thread's row current.
  THREADUSES->buffer.ERRORID = static_cast<std::uint8_t>(id);
  rt::QueuePut(*THREADUSES);
}

Verdict FileController::RefetchAt(const std::string& position) {
  if (EnsureOpen(UseKeepPosition) != VerdictGo) return VerdictFatal;
  if (KEYINUSE == 0) {
    // The position must have been taken under the same KEYINUSE, since CurrentPosition reads it
    // from the file for 0 and from the key otherwise.
    rt::FileReget(*DATAFILE, position);
  } else if (auto* key = KeyInUse()) {
    rt::FileReget(*key, position);
  } else {
    return VerdictStop;  // KEYINUSE names no key of KEYLIST
  }
  return Failed() ? VerdictStop : VerdictGo;
}

std::string FileController::CurrentPosition() {
  if (EnsureOpen(UseKeepPosition) != VerdictGo) return {};
  if (KEYINUSE == 0) return rt::FilePosition(*DATAFILE);
  auto* key = KeyInUse();
  return key != nullptr ? rt::FilePosition(*key) : std::string{};
}

std::string FileController::NameOfFile() const {
  return NAMEVAR != nullptr ? *NAMEVAR : NAMETEXT;
}

std::uint16_t FileController::SnapshotBuffer() {
  const auto blobs = SnapshotBlobCount();
  // The record takes the id base and blob i takes base + i. With 7 as the highest id and two
  // blobs, the record becomes 8 and the blobs 9 and 10.
  const auto base = FreeSnapshotId(blobs);
  if (base == 0) return 0;
  const auto store = [this](std::int32_t entry, std::string_view text) {
    auto& save = BUFFERSAVES->buffer;
    save.SAVEID = entry;
    save.SAVEDATA = CopyText(text);
    save.SAVELENGTH = static_cast<std::int32_t>(save.SAVEDATA.size());
    rt::QueueAddByKey(*BUFFERSAVES, kBySaveId);
  };
  store(base, BufferText());
  for (std::int32_t i = 1; i <= blobs; ++i) {
    store(base + i, rt::FileGetProperty(*DATAFILE, rt::PropBlobContents, -i).Text());
  }
  return static_cast<std::uint16_t>(base);
}

void FileController::RestoreSnapshot(std::uint16_t& id, std::uint8_t apply) {
  if (id == 0) return;
  // Reads entry `entry` into the queue's buffer and releases it; false when there is none.
  const auto take = [this](std::int32_t entry) {
    BUFFERSAVES->buffer.SAVEID = entry;
    rt::QueueGetByKey(*BUFFERSAVES, kBySaveId);
    if (Failed()) return false;
    rt::QueueDelete(*BUFFERSAVES);
    return true;
  };
  // This refers to the queue's buffer, so it shows the entry that take read last. It is used after
  // the delete, which has to leave the buffer unchanged.
  const auto& saved = BUFFERSAVES->buffer.SAVEDATA;
  if (take(id) && apply != 0) {
    const auto size = static_cast<std::size_t>(std::max(RECSIZE, 0));
    const auto copied = std::min(saved.size(), size);
    std::copy_n(saved.begin(), copied, RECBUFFER);
    // Puts back the trailing spaces CopyText removed: for a RECSIZE of 10 and a saved "AB", two
    // characters are copied and eight spaces follow.
    std::fill(RECBUFFER + copied, RECBUFFER + size, ' ');
  }
  const auto blobs = SnapshotBlobCount();
  for (std::int32_t i = 1; i <= blobs; ++i) {
    if (take(id + i) && apply != 0) {
      rt::FileSetProperty(*DATAFILE, rt::PropBlobContents, -i, saved);
    }
  }
  // The caller's id is cleared so that a second restore does nothing.
  id = 0;
}

std::uint16_t FileController::SnapshotFile() {
  auto& saves = *POSITIONSAVES;
  std::uint16_t id = 1;
  if (const auto count = rt::QueueCount(saves); count > 0) {
    rt::QueueGetAt(saves, count);
    id = static_cast<std::uint16_t>(saves.buffer.POSITIONID + 1);
  }
  PositionSaveRecord state;
  state.POSITIONID = id;
  state.BUFFERSAVE = SnapshotBuffer();

  auto& file = *DATAFILE;
  const auto orderKey = rt::FileGetProperty(file, rt::PropOrderKey, 0).Number();
  if (orderKey != 0) {
    state.KEYNUMBER = LowByte(rt::FileGetProperty(file, rt::PropKeyCount, 0));
    // Counts down from the last key until the identity matches. With three keys and the second one
    // active, 3 fails and 2 stays; no match ends at 0.
    while (state.KEYNUMBER != 0 &&
           rt::FileGetProperty(file, rt::PropKeyByNumber, state.KEYNUMBER).Number() != orderKey) {
      --state.KEYNUMBER;
    }
    auto* key = file.KeyWithIdentity(static_cast<std::int32_t>(orderKey));
    state.POSITION = key != nullptr ? rt::FilePosition(*key) : std::string{};
  } else {
    state.POSITION = rt::FilePosition(file);
  }
  // Cut to the field's 512 bytes but not padded: a position with spaces added would no longer
  // be one that FileReget can read back.
  if (state.POSITION.size() > kPositionCapacity) state.POSITION.resize(kPositionCapacity);
  state.SAVEDPROP1 = LowByte(rt::FileGetProperty(file, rt::PropRecordHeld, 0));
  state.SAVEDPROP2 = LowByte(rt::FileGetProperty(file, rt::PropFileLocked, 0));
  state.USEMARK = THREADUSES->buffer.MARK2;
  saves.buffer = std::move(state);
  rt::QueueAdd(saves);
  return id;
}

std::string FileController::CopyText(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  // Blank text is stored as one space, so empty and all-space texts compare equal.
  if (last == std::string_view::npos) return " ";
  return std::string(text.substr(0, last + 1));
}

std::int32_t FileController::SnapshotBlobCount() const {
  const auto blobs = rt::FileGetProperty(*DATAFILE, rt::PropBlobCount, 0).Number();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(blobs, 0, kMostBlobs));
}

std::int32_t FileController::FreeSnapshotId(std::int32_t blobs) {
  auto& saves = *BUFFERSAVES;
  const auto count = rt::QueueCount(saves);
  std::int32_t base = 1;
  if (count > 0) {
    rt::QueueGetAt(saves, count);
    base = saves.buffer.SAVEID + 1;
  }
  // The whole run has to fit: a highest id of 65,534 with two blobs would need 65,535 to 65,537.
  if (base + blobs <= kHighestSnapshotId) return base;
  // One above the highest would run past 16 bits and share ids with live entries: take the
  // lowest run of free ids instead (the queue is in id order).
  base = 1;
  for (std::int32_t position = 1; position <= count; ++position) {
    rt::QueueGetAt(saves, position);
    // A gap is wide enough when it holds blobs + 1 ids. With two blobs and the ids 1, 2 and 7,
    // base moves to 2, then 3, and 7 - 3 = 4 exceeds 2, so 3 to 5 are used.
    if (saves.buffer.SAVEID - base > blobs) break;
    base = saves.buffer.SAVEID + 1;
  }
  return base + blobs <= kHighestSnapshotId ? base : 0;
}

std::string FileController::BufferText() const {
  if (RECBUFFER == nullptr) return {};
  return std::string(RECBUFFER, static_cast<std::size_t>(std::max(RECSIZE, 0)));
}

rt::FileKey* FileController::KeyInUse() {
  // KEYLIST positions count from 1; the callers handle 0, the file's own order, before coming
  // here.
  rt::QueueGetAt(*KEYLIST, KEYINUSE);
  return Failed() ? nullptr : KEYLIST->buffer.FILEKEY;
}
