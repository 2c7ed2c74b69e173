#pragma once
// The file module's use log: which procedure uses which data file in which thread. Each thread
// and file has a chain of scopes, one per procedure in the order in which they started using the
// file; a nested procedure's first use can save the file's position state in its scope.

#include <cstdint>

#include "errors/error_reporter.h"

// How a caller uses the file (FileController::EnsureOpen). Any other value is tracked like
// UseKeepPosition.
enum UseType : std::uint8_t {
  UseKeepPosition = 2,    // tracked; a nested procedure's first use saves the position state
  UseNoPositionSave = 3,  // tracked without saving a position state
  UseNoTracking = 4,      // not tracked
};

class FileUseTracker {
 public:
  // Names the using procedures (CurrentProcedure). The program sets it to its reporter once that
  // has started, before the first tracked use; while it is null, the controller's own REPORTER
  // names them.
  ErrorReporter* ERRS = {};

  // Records a use of the data file `file` (its identity) by the calling thread's current
  // procedure, named by ERRS or else by `fallbackNames` (the file's own reporter). True when the
  // use began a nested scope that keeps the position: the caller then saves the file's position
  // state and hands its id to HoldPosition. The log knows no file controller; it only says what
  // the controller has to do.
  bool TrackUse(std::int32_t file, std::uint8_t useType, ErrorReporter* fallbackNames);
  // Stores `hold` (a saved position state) in the scope TrackUse just began.
  void HoldPosition(std::uint16_t hold);
  // The position in FileUseQueue of the newest scope of the calling thread and the file, left
  // current; 0 when there is none.
  std::int32_t FindNewestScope(std::int32_t file);
  // Appends a scope at `level` for the calling thread's current procedure; it is left current.
  void PushScope(std::int32_t file, std::uint8_t useType, std::uint16_t level,
                 ErrorReporter& names);

 private:
  ErrorReporter& Names(ErrorReporter* fallbackNames) const;
};
