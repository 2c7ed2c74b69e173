/*
 * Keeps one transaction frame per thread and drives Begin, Commit and Rollback of each file's
 * driver through it. TransactionBegin fills the frame only once every file has begun; commit and
 * rollback work through its files in that order and then empty it, whatever the outcome.
 */
#include "runtime/data/transaction.h"

#include <utility>

#include "runtime/core/error_state.h"
#include "runtime/core/per_thread.h"
#include "runtime/data/file_operations.h"

namespace rt {
namespace {

struct Frame {
  bool open = false;
  // Borrowed pointers: the files must outlive the frame.
  std::vector<DataFile*> files;
};

Frame& ThisThreadsFrame() {
  return ThisThreads<Frame>();
}

// Rolls back files[from...]; the first failure is what the frame reports, if `status` is done.
void RollBack(const std::vector<DataFile*>& files, std::size_t from, FileStatus& status) {
  // A failure does not stop the loop, so the remaining files are still rolled back.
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
      // The failed Begin is the error to report, so the outcome of undoing the earlier files is
      // dropped.
      FileStatus ignored;
      RollBack(begun, 0, ignored);
      return ReportFileStatus(status);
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
      // Starts at i, so the file whose commit failed is rolled back too: if the second of three
      // fails, the second and third are undone. The status already holds the commit's error, which
      // RollBack keeps.
      RollBack(frame.files, i, status);
      break;
    }
  }
  // Emptied after a failure as well, or this thread could not begin another transaction.
  frame = {};
  ReportFileStatus(status);
}

void TransactionRollback() {
  auto& frame = ThisThreadsFrame();
  if (!frame.open) return SetRuntimeError(ErrNotOpen);
  FileStatus status;
  RollBack(frame.files, 0, status);
  frame = {};
  ReportFileStatus(status);
}

bool TransactionOpen() {
  return ThisThreadsFrame().open;
}

}  // namespace rt
