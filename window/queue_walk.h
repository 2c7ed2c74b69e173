#pragma once
// A walk over a queue as the framework makes it: the records are counted once, then positions 1
// to that count are read in order, so each record is in the queue's buffer while it is handled
// (and a handler may itself read the queue without disturbing the walk). A null queue has no
// records. When `visit` answers bool, true ends the walk early.

#include <cstdint>
#include <type_traits>

#include "runtime/data/queue.h"

template <class Record, class Visit>
void WalkQueue(rt::Queue<Record>* queue, Visit visit) {
  if (queue == nullptr) return;
  const std::int32_t count = rt::QueueCount(*queue);
  for (std::int32_t position = 1; position <= count; ++position) {
    rt::QueueGetAt(*queue, position);
    if constexpr (std::is_same_v<std::invoke_result_t<Visit, Record&>, bool>) {
      if (visit(queue->buffer)) return;
    } else {
      visit(queue->buffer);
    }
  }
}
