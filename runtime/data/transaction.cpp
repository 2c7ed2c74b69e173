#include "runtime/data/transaction.h"

#include <utility>

#include "runtime/core/error_state.h"

namespace rt {
namespace {

struct Frame {
  bool open = false;
  std::vector<DataFile*> files;
};

Frame& ThisThreadsFrame() {
  thread_local Frame frame;
  return frame;
}

void Report(const FileStatus& status) {
  if (status.code == ErrDriver) {
    SetFileError(status.driverCode, status.driverText);
  } else {
    SetRuntimeError(status.code);
  }
}

// Rolls back files[from...]; the first failure is what the frame reports, if `status` is done.
void RollBack(const std::vector<DataFile*>& files, std::size_t from, FileStatus& status) {
  for (auto i = from; i < files.size(); ++i) {
    const auto undone = files[i]->Driver().Rollback();
    if (status.code == ErrNone) status = undone;
  }
}

}  // namespace

void TransactionBegin(std::vector<DataFile*> files) {
  auto& frame = ThisThreadsFrame();
  if (frame.open) return SetRuntimeError(ErrAlreadyOpen);
  std::vector<DataFile*> begun;
  for (auto* file : files) {
    const auto status = file->Driver().Begin();
    if (status.code != ErrNone) {
      FileStatus ignored;
      RollBack(begun, 0, ignored);
      return Report(status);
    }
    begun.push_back(file);
  }
  frame.open = true;
  frame.files = std::move(begun);
  ClearRuntimeError();
}

void TransactionCommit() {
  auto& frame = ThisThreadsFrame();
  if (!frame.open) return SetRuntimeError(ErrNotOpen);
  FileStatus status;
  for (std::size_t i = 0; i < frame.files.size(); ++i) {
    status = frame.files[i]->Driver().Commit();
    if (status.code != ErrNone) {
      RollBack(frame.files, i, status);
      break;
    }
  }
  frame = {};
  Report(status);
}

void TransactionRollback() {
  auto& frame = ThisThreadsFrame();
  if (!frame.open) return SetRuntimeError(ErrNotOpen);
  FileStatus status;
  RollBack(frame.files, 0, status);
  frame = {};
  Report(status);
}

bool TransactionOpen() {
  return ThisThreadsFrame().open;
}

}  // namespace rt
