// Field history: remembering what a form's controls held when it completed, and bringing it back.

#include "runtime/core/error_state.h"
#include "runtime/core/typed_ref.h"
#include "runtime/gui/window_calls.h"
#include "window/queue_walk.h"
#include "window/window_controller.h"

void WindowController::CaptureHistory() {
  // A variable listed for several controls in a row is copied once, into the first copy.
  const void* previous = nullptr;
  WalkQueue(HISTORY.get(), [&previous](HistoryRecord& r) {
    if (r.VALUEREF.address == previous) return;
    rt::StoreText(r.COPYREF, r.VALUEREF);
    previous = r.VALUEREF.address;
  });
}

void WindowController::RecallField(std::int32_t control) {
  if (!HISTORY) return;
  HISTORY->buffer.CONTROLNO = control;
  rt::QueueGetByKey(*HISTORY, rt::By(&HistoryRecord::CONTROLNO));
  if (rt::RuntimeErrorCode() != 0) return;
  const HistoryRecord& r = HISTORY->buffer;
  rt::Assign(r.VALUEREF, r.COPYREF, r.TYPEDETAIL);
  rt::DisplayControl(r.CONTROLNO);
}
