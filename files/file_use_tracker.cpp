/*
 * Keeps the chains of scopes in FileUseQueue, sorted so that the records of one thread and file
 * lie together in level order. TrackUse looks up the newest scope, then starts a chain, raises a
 * use type or adds a level. The methods pass the scope on through the queue's buffer, so
 * HoldPosition must run before anything else moves the buffer off the new scope.
 */
#include "files/file_use_tracker.h"

#include "files/file_module.h"
#include "runtime/core/threads.h"

namespace {

const auto kScopeOrder =
    rt::By(&FileUseRecord::THREAD, &FileUseRecord::ID, &FileUseRecord::SCOPELEVEL);

}  // namespace

bool FileUseTracker::TrackUse(std::int32_t file, std::uint8_t useType,
                              ErrorReporter* fallbackNames) {
  auto& names = Names(fallbackNames);
  if (FindNewestScope(file) == 0) {
    PushScope(file, useType, 1, names);
    return false;
  }
  auto& newest = FileUseQueue.buffer;
  // Only the newest scope is compared: when A's use is followed by B's, a further use by A begins
  // level 3 instead of returning to level 1.
  if (newest.PROC == names.CurrentProcedure()) {
    if (useType > newest.USTAT) {
      newest.USTAT = useType;
      rt::QueuePut(FileUseQueue);
    }
    return false;
  }
  PushScope(file, useType, static_cast<std::uint16_t>(newest.SCOPELEVEL + 1), names);
  return useType != UseNoPositionSave;
}

void FileUseTracker::HoldPosition(std::uint16_t hold) {
  FileUseQueue.buffer.HOLD = hold;
  rt::QueuePut(FileUseQueue);
}

std::int32_t FileUseTracker::FindNewestScope(std::int32_t file) {
  auto& queue = FileUseQueue;
  const auto thread = rt::ThreadNumber();
  rt::QueueSort(queue, kScopeOrder);
  queue.buffer = {};
  queue.buffer.THREAD = thread;
  queue.buffer.ID = file;
  queue.buffer.SCOPELEVEL = 1;
  rt::QueueGetByKey(queue, kScopeOrder);
  if (rt::RuntimeErrorCode() != rt::ErrNone) return 0;

  // With a chain at positions 4 to 6, the loop stops after reading 7, which belongs to another
  // chain, so 6 has to be fetched again below.
  auto newest = rt::QueuePointer(queue);
  while (newest < rt::QueueCount(queue)) {
    rt::QueueGetAt(queue, newest + 1);
    if (queue.buffer.THREAD != thread || queue.buffer.ID != file) break;
    ++newest;
  }
  rt::QueueGetAt(queue, newest);
  return newest;
}

void FileUseTracker::PushScope(std::int32_t file, std::uint8_t useType, std::uint16_t level,
                               ErrorReporter& names) {
  auto& scope = FileUseQueue.buffer;
  scope = {};
  scope.THREAD = rt::ThreadNumber();
  scope.ID = file;
  scope.PROC = names.CurrentProcedure();
  scope.USTAT = useType;
  scope.SCOPELEVEL = level;
  rt::QueueAdd(FileUseQueue);
}

ErrorReporter& FileUseTracker::Names(ErrorReporter* fallbackNames) const {
  return ERRS != nullptr ? *ERRS : *fallbackNames;
}
