#include "files/file_module.h"

FileUseTracker FileUseLog;
rt::Queue<FileUseRecord> FileUseQueue;
rt::Queue<FileMapRecord> FileMapQueue;

void FileModuleRoutine(std::int32_t stop) {
  // The use log's construction and destruction have nothing to do; only the queues hold records.
  if (stop == 0) return;
  rt::QueueFree(FileUseQueue);
  rt::QueueFree(FileMapQueue);
}
