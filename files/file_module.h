#pragma once
// The file module's objects, one each for the whole program, and its start/stop routine.

#include <cstdint>
#include <string>

#include "files/file_use_tracker.h"
#include "runtime/data/queue.h"

class FileController;

// One scope of a procedure's use of a data file in a thread.
struct FileUseRecord {
  std::int32_t THREAD = {};       // ThreadNumber() of the using thread
  std::string PROC = {};          // the using procedure
  std::int32_t ID = {};           // identity of the controller's data file
  std::uint8_t USTAT = {};        // the highest use type the procedure used the file with
  std::uint16_t HOLD = {};        // id of the position state saved when the scope began, 0 = none
  std::uint16_t SCOPELEVEL = {};  // 1 = outermost
  std::uint16_t NESTEDOPEN = {};
};

struct FileMapRecord {
  std::int32_t FILELABEL = {};
  FileController* FILEMANAGER = {};
};

extern FileUseTracker FileUseLog;
extern rt::Queue<FileUseRecord> FileUseQueue;
extern rt::Queue<FileMapRecord> FileMapQueue;

// Start (0): nothing to build. Stop: empties FileUseQueue and FileMapQueue, which remain.
void FileModuleRoutine(std::int32_t stop);
