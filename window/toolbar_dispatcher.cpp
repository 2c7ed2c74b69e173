/*
 * Keeps the current toolbar target in the buffer of the target list, so reading a record also
 * changes who receives notifications and accepted controls.
 */
#include "window/toolbar_dispatcher.h"

#include "window/toolbar_target.h"

ToolbarTarget* ToolbarDispatcher::Current() const {
  return LIST ? LIST->buffer.ITEM : nullptr;
}

void ToolbarDispatcher::Start() {
  LIST = rt::QueueNew<ToolbarRecord>();
  LIST->buffer.ID = 0;
}

void ToolbarDispatcher::Stop() {
  rt::QueueDispose(LIST);
}

void ToolbarDispatcher::NotifyTarget() {
  if (ToolbarTarget* target = Current()) target->Notify();
}

void ToolbarDispatcher::RouteAccepted(std::int32_t* request, WindowController* controller) {
  if (!LIST || rt::QueueCount(*LIST) == 0) return;
  if (ToolbarTarget* target = Current()) target->HandleAccepted(request, controller);
}

void ToolbarDispatcher::Retarget(std::int32_t id) {
  if (!LIST) return;
  if (id != 0) {
    // A failed lookup leaves the buffer's target current, and that one is activated again.
    LIST->buffer.ID = id;
    rt::QueueGetByKey(*LIST, rt::By(&ToolbarRecord::ID));
    if (ToolbarTarget* target = Current()) target->Activate();
    return;
  }
  // Positions start at 1, so 0 means that no target claims the toolbar. With four records and
  // claims at 1 and 3, best ends as 3 and that record is read again, because the scan left record
  // 4 in the buffer.
  std::int32_t best = 0;
  const std::int32_t count = rt::QueueCount(*LIST);
  for (std::int32_t position = 1; position <= count; ++position) {
    rt::QueueGetAt(*LIST, position);
    if (LIST->buffer.ITEM != nullptr && LIST->buffer.ITEM->ClaimsToolbar() != 0) best = position;
  }
  if (best != 0) rt::QueueGetAt(*LIST, best);
}
