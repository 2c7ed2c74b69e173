#pragma once
// The file module's use log: which procedure uses which data file in which thread. Each thread
// and file has a chain of scopes, one per procedure in the order in which they started using the
// file; a nested procedure's first use can save the file's position state in its scope.

#include <cstdint>

#include "errors/error_reporter.h"

class FileController;

class FileUseTracker {
 public:
  // Names the using procedures (CurrentProcedure). The program sets it to its reporter once that
  // has started, before the first tracked use; while it is null, the controller's own REPORTER
  // names them.
  ErrorReporter* ERRS = {};

  // Records a use of the controller's file by the calling thread's current procedure.
  void TrackUse(FileController& controller, std::uint8_t useType);
  // The position in FileUseQueue of the newest scope of the calling thread and the file, left
  // current; 0 when there is none.
  std::int32_t FindNewestScope(const FileController& controller);
  // Appends a scope at `level` for the calling thread's current procedure; it is left current.
  void PushScope(FileController& controller, std::uint8_t useType, std::uint16_t level);

 private:
  ErrorReporter& Names(FileController& controller) const;
};
