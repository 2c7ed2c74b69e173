#include "files/file_use_tracker.h"

#include "files/file_controller.h"
#include "files/file_module.h"
#include "runtime/core/threads.h"

namespace {

const auto kScopeOrder =
    rt::By(&FileUseRecord::THREAD, &FileUseRecord::ID, &FileUseRecord::SCOPELEVEL);

}  // namespace

void FileUseTracker::TrackUse(FileController& controller, std::uint8_t useType) {
  if (FindNewestScope(controller) == 0) {
    PushScope(controller, useType, 1);
    return;
  }
  auto& newest = FileUseQueue.buffer;
  if (newest.PROC == Names(controller).CurrentProcedure()) {
    if (useType > newest.USTAT) {
      newest.USTAT = useType;
      rt::QueuePut(FileUseQueue);
    }
    return;
  }
  PushScope(controller, useType, static_cast<std::uint16_t>(newest.SCOPELEVEL + 1));
  if (useType != UseNoPositionSave) {
    const auto hold = controller.SnapshotFile();
    FileUseQueue.buffer.HOLD = hold;
    rt::QueuePut(FileUseQueue);
  }
}

std::int32_t FileUseTracker::FindNewestScope(const FileController& controller) {
  auto& queue = FileUseQueue;
  const auto thread = rt::ThreadNumber();
  const auto file = controller.DATAFILE->Identity();
  rt::QueueSort(queue, kScopeOrder);
  queue.buffer = {};
  queue.buffer.THREAD = thread;
  queue.buffer.ID = file;
  queue.buffer.SCOPELEVEL = 1;
  rt::QueueGetByKey(queue, kScopeOrder);
  if (rt::RuntimeErrorCode() != rt::ErrNone) return 0;

  auto newest = rt::QueuePointer(queue);
  while (newest < rt::QueueCount(queue)) {
    rt::QueueGetAt(queue, newest + 1);
    if (queue.buffer.THREAD != thread || queue.buffer.ID != file) break;
    ++newest;
  }
  rt::QueueGetAt(queue, newest);
  return newest;
}

void FileUseTracker::PushScope(FileController& controller, std::uint8_t useType,
                               std::uint16_t level) {
  auto& scope = FileUseQueue.buffer;
  scope = {};
  scope.THREAD = rt::ThreadNumber();
  scope.ID = controller.DATAFILE->Identity();
  scope.PROC = Names(controller).CurrentProcedure();
  scope.USTAT = useType;
  scope.SCOPELEVEL = level;
  rt::QueueAdd(FileUseQueue);
}

ErrorReporter& FileUseTracker::Names(FileController& controller) const {
  return ERRS != nullptr ? *ERRS : *controller.REPORTER;
}
