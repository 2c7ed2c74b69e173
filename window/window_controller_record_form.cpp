// The record-form operations: preparing, completing and closing a form that edits a record.

#include "window/window_controller.h"

#include "window/requests.h"

void WindowController::PrepareNewRecord() {}

Verdict WindowController::PrepareUpdate() {
  // A form without a record relation has nothing to prepare: a program error of its owner.
  if (PRIMARY == nullptr) return VerdictProgram;
  return VerdictGo;
}

Verdict WindowController::OnCompleted() {
  CaptureHistory();
  return VerdictGo;
}

Verdict WindowController::OnCloseRequest() {
  return VerdictGo;
}

void WindowController::DiscardSnapshots() {
  rt::QueueDispose(FILES);
}
