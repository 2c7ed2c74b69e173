#pragma once
// Queues: ordered in-memory tables of records of one type with one record buffer.
//
// Every read (QueueGetAt, QueueGetByKey) fills `buffer` and makes the record read the current
// one (QueuePointer); every add or put copies from `buffer`. Positions count from 1.
// A failed read sets the runtime error code to ErrNoRecord and leaves the buffer as it was;
// a successful one clears the error code.
//
// A queue remembers the order it was last sorted in (QueueSort, QueueAddByKey). While that order
// holds, keyed adds and keyed reads in the same order are binary searches; a plain add or put that
// breaks the order makes the queue unsorted again, and keyed reads fall back to a scan.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>

#include "runtime/core/error_state.h"
#include "runtime/data/record_list.h"

namespace rt {

// An ascending order over records, by one or more fields.
template <class Record>
class Order {
 public:
  virtual ~Order() = default;
  virtual bool Less(const Record& a, const Record& b) const = 0;
  virtual bool SameAs(const Order& other) const = 0;
  virtual std::unique_ptr<Order> Clone() const = 0;

  bool Equal(const Record& a, const Record& b) const { return !Less(a, b) && !Less(b, a); }
};

template <class Record, class... Fields>
class FieldOrder final : public Order<Record> {
 public:
  explicit FieldOrder(Fields Record::*... fields) : fields_(fields...) {}

  bool Less(const Record& a, const Record& b) const override { return Tie(a) < Tie(b); }
  bool SameAs(const Order<Record>& other) const override {
    auto* same = dynamic_cast<const FieldOrder*>(&other);
    return same != nullptr && same->fields_ == fields_;
  }
  std::unique_ptr<Order<Record>> Clone() const override {
    return std::make_unique<FieldOrder>(*this);
  }

 private:
  auto Tie(const Record& r) const {
    return std::apply([&r](auto... field) { return std::tie(r.*field...); }, fields_);
  }
  std::tuple<Fields Record::*...> fields_;
};

// rt::By(&Record::A, &Record::B): ascending by A, then B.
template <class Record, class... Fields>
FieldOrder<Record, Fields...> By(Fields Record::*... fields) {
  return FieldOrder<Record, Fields...>(fields...);
}

template <class Record>
class Queue {
 public:
  Record buffer{};

  // Runtime internals, used by the Queue* operations below.
  RecordList<Record> records;
  std::int32_t pointer = 0;               // position of the current record, 0 = none
  std::unique_ptr<Order<Record>> sorted;  // the order the records are known to be in

  bool SortedBy(const Order<Record>& order) const { return sorted && sorted->SameAs(order); }
  void NoteChangeAt(std::size_t index) {
    if (!sorted) return;
    const bool afterPrevious = index == 0 || !sorted->Less(records[index], records[index - 1]);
    const bool beforeNext =
        index + 1 >= records.size() || !sorted->Less(records[index + 1], records[index]);
    if (!afterPrevious || !beforeNext) sorted.reset();
  }
};

template <class Record>
std::unique_ptr<Queue<Record>> QueueNew() {
  return std::make_unique<Queue<Record>>();
}

// Releases the queue and its records. Releasing a null queue does nothing.
template <class Record>
void QueueDispose(std::unique_ptr<Queue<Record>>& queue) {
  queue.reset();
}

// Removes every record; the queue itself remains.
template <class Record>
void QueueFree(Queue<Record>& queue) {
  queue.records.clear();
  queue.pointer = 0;
  queue.sorted.reset();
}

template <class Record>
std::int32_t QueueCount(const Queue<Record>& queue) {
  return static_cast<std::int32_t>(queue.records.size());
}

template <class Record>
std::int32_t QueuePointer(const Queue<Record>& queue) {
  return queue.pointer;
}

// Appends the buffer as the new last record.
template <class Record>
void QueueAdd(Queue<Record>& queue) {
  queue.records.push_back(queue.buffer);
  queue.pointer = QueueCount(queue);
  queue.NoteChangeAt(queue.records.size() - 1);
  ClearRuntimeError();
}

// Inserts the buffer in the given order, after the records with an equal key. A queue that is not
// yet in that order is sorted first (stably), so the queue is in that order afterwards.
template <class Record>
void QueueAddByKey(Queue<Record>& queue, const Order<Record>& order) {
  const auto less = [&order](const Record& a, const Record& b) { return order.Less(a, b); };
  if (!queue.SortedBy(order)) {
    queue.records.StableSort(less);
    queue.sorted = order.Clone();
  }
  queue.pointer =
      static_cast<std::int32_t>(queue.records.InsertAtUpperBound(queue.buffer, less)) + 1;
  ClearRuntimeError();
}

// Reads the record at a position (from 1) into the buffer.
template <class Record>
void QueueGetAt(Queue<Record>& queue, std::int32_t position) {
  if (position < 1 || position > QueueCount(queue)) {
    SetRuntimeError(ErrNoRecord);
    return;
  }
  queue.buffer = queue.records[static_cast<std::size_t>(position - 1)];
  queue.pointer = position;
  ClearRuntimeError();
}

// Reads the first record, in queue order, whose key equals the buffer's key.
template <class Record>
void QueueGetByKey(Queue<Record>& queue, const Order<Record>& order) {
  const auto equal = [&](const Record& r) { return order.Equal(r, queue.buffer); };
  std::size_t found = queue.records.size();
  if (queue.SortedBy(order)) {
    found = queue.records.LowerBound(
        queue.buffer, [&order](const Record& a, const Record& b) { return order.Less(a, b); });
    if (found != queue.records.size() && !equal(queue.records[found])) found = queue.records.size();
  } else {
    found = queue.records.FindIf(equal);
  }
  if (found == queue.records.size()) {
    SetRuntimeError(ErrNoRecord);
    return;
  }
  queue.buffer = queue.records[found];
  queue.pointer = static_cast<std::int32_t>(found) + 1;
  ClearRuntimeError();
}

// Writes the buffer over the current record.
template <class Record>
void QueuePut(Queue<Record>& queue) {
  if (queue.pointer < 1 || queue.pointer > QueueCount(queue)) {
    SetRuntimeError(ErrNoRecord);
    return;
  }
  const auto index = static_cast<std::size_t>(queue.pointer - 1);
  queue.records[index] = queue.buffer;
  queue.NoteChangeAt(index);
  ClearRuntimeError();
}

// Deletes the current record; no record is current afterwards.
template <class Record>
void QueueDelete(Queue<Record>& queue) {
  if (queue.pointer < 1 || queue.pointer > QueueCount(queue)) {
    SetRuntimeError(ErrNoRecord);
    return;
  }
  queue.records.erase(static_cast<std::size_t>(queue.pointer - 1));
  queue.pointer = 0;
  ClearRuntimeError();
}

// Sorts the records (stably) into the given order.
template <class Record>
void QueueSort(Queue<Record>& queue, const Order<Record>& order) {
  queue.records.StableSort([&order](const Record& a, const Record& b) { return order.Less(a, b); });
  queue.sorted = order.Clone();
  queue.pointer = 0;
}

}  // namespace rt
