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

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

#include "runtime/core/error_state.h"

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

// The records of a queue in order, held in blocks of a bounded size so that an insert or an erase
// at any position moves the records of one block, not those of the whole queue. The blocks'
// counts are summed in a Fenwick tree, so that the block holding a position is found in
// O(log blocks); reads in position order go on from the block read last without a search.
// Positions here count from 0.
template <class Record>
class RecordList {
 public:
  // A block holds at most this many records (about 16 KiB of them); a fuller one is split in two.
  static constexpr std::size_t kBlockCapacity =
      std::clamp<std::size_t>(16384 / sizeof(Record), 16, 1024);

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = const Record*;
    using reference = const Record&;

    Iterator() = default;
    Iterator(const RecordList* list, std::size_t block, std::size_t offset)
        : list_(list), block_(block), offset_(offset) {}

    const Record& operator*() const { return list_->blocks_[block_][offset_]; }
    const Record* operator->() const { return &**this; }
    Iterator& operator++() {
      if (++offset_ == list_->blocks_[block_].size()) {
        ++block_;
        offset_ = 0;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.block_ == b.block_ && a.offset_ == b.offset_;
    }

   private:
    const RecordList* list_ = nullptr;
    std::size_t block_ = 0;
    std::size_t offset_ = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Iterator begin() const { return {this, 0, 0}; }
  Iterator end() const { return {this, blocks_.size(), 0}; }

  const Record& operator[](std::size_t index) const {
    const Place place = Find(index);
    return blocks_[place.block][place.offset];
  }
  // Remembers the block, so that a read of the next position finds it at once.
  Record& operator[](std::size_t index) {
    if (index < lastFirst_ || index - lastFirst_ >= BlockSize(lastBlock_)) {
      if (lastBlock_ < blocks_.size() && index - lastFirst_ == BlockSize(lastBlock_)) {
        lastFirst_ += BlockSize(lastBlock_);
        ++lastBlock_;
      } else {
        const Place place = Find(index);
        lastBlock_ = place.block;
        lastFirst_ = index - place.offset;
      }
    }
    return blocks_[lastBlock_][index - lastFirst_];
  }

  void push_back(const Record& record) {
    if (blocks_.empty() || blocks_.back().size() >= kBlockCapacity) {
      blocks_.emplace_back().reserve(kBlockCapacity);
      RebuildCounts();
    }
    blocks_.back().push_back(record);
    ++size_;
    AddToCount(blocks_.size() - 1, 1);
  }

  // Inserts the record after every record that is not greater in `less`, in which the list must
  // be sorted, and answers its position.
  template <class Less>
  std::size_t InsertAtUpperBound(const Record& record, Less less) {
    Place place{0, 0};
    if (!blocks_.empty()) {
      // The first block whose last record is greater, or the last block.
      const auto after = std::partition_point(
          blocks_.begin(), blocks_.end() - 1,
          [&](const std::vector<Record>& block) { return !less(record, block.back()); });
      std::vector<Record>& block = *after;
      place.block = static_cast<std::size_t>(after - blocks_.begin());
      place.offset = static_cast<std::size_t>(
          std::upper_bound(block.begin(), block.end(), record, less) - block.begin());
    }
    const std::size_t index = CountBefore(place.block) + place.offset;
    Insert(place, record);
    return index;
  }

  // The position of the first record that is not less than `record` in `less`, in which the list
  // must be sorted; size() when there is none.
  template <class Less>
  std::size_t LowerBound(const Record& record, Less less) const {
    const auto at = std::partition_point(
        blocks_.begin(), blocks_.end(),
        [&](const std::vector<Record>& block) { return less(block.back(), record); });
    if (at == blocks_.end()) return size_;
    const auto block = static_cast<std::size_t>(at - blocks_.begin());
    return CountBefore(block) +
           static_cast<std::size_t>(std::lower_bound(at->begin(), at->end(), record, less) -
                                    at->begin());
  }

  // The position of the first record for which `matches` holds; size() when there is none.
  template <class Predicate>
  std::size_t FindIf(Predicate matches) const {
    std::size_t index = 0;
    for (const std::vector<Record>& block : blocks_) {
      const auto found = std::find_if(block.begin(), block.end(), matches);
      if (found != block.end()) return index + static_cast<std::size_t>(found - block.begin());
      index += block.size();
    }
    return size_;
  }

  void erase(std::size_t index) {
    const Place place = Find(index);
    std::vector<Record>& block = blocks_[place.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
    --size_;
    lastBlock_ = kNoBlock;
    // A block left less than a quarter full joins its successor when the two fit in one.
    const std::size_t next = place.block + 1;
    if (block.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block));
      RebuildCounts();
    } else if (block.size() < kBlockCapacity / 4 && next < blocks_.size() &&
               block.size() + blocks_[next].size() <= kBlockCapacity) {
      std::move(blocks_[next].begin(), blocks_[next].end(), std::back_inserter(block));
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(next));
      RebuildCounts();
    } else {
      AddToCount(place.block, -1);
    }
  }

  void clear() {
    blocks_.clear();
    counts_.clear();
    size_ = 0;
    lastBlock_ = kNoBlock;
  }

  template <class Less>
  void StableSort(Less less) {
    std::vector<Record> all;
    all.reserve(size_);
    for (std::vector<Record>& block : blocks_) {
      std::move(block.begin(), block.end(), std::back_inserter(all));
    }
    std::stable_sort(all.begin(), all.end(), less);
    lastBlock_ = kNoBlock;
    // Blocks three quarters full leave room for the inserts that usually follow a sort.
    constexpr std::size_t kFill = std::max<std::size_t>(1, kBlockCapacity * 3 / 4);
    blocks_.clear();
    for (std::size_t from = 0; from < all.size(); from += kFill) {
      std::vector<Record>& block = blocks_.emplace_back();
      block.reserve(kBlockCapacity);
      const std::size_t to = std::min(all.size(), from + kFill);
      std::move(all.begin() + static_cast<std::ptrdiff_t>(from),
                all.begin() + static_cast<std::ptrdiff_t>(to), std::back_inserter(block));
    }
    RebuildCounts();
  }

 private:
  struct Place {
    std::size_t block;
    std::size_t offset;
  };
  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);

  std::size_t BlockSize(std::size_t block) const {
    return block < blocks_.size() ? blocks_[block].size() : 0;
  }

  void Insert(Place place, const Record& record) {
    if (blocks_.empty()) {
      push_back(record);
      return;
    }
    std::vector<Record>& block = blocks_[place.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), record);
    ++size_;
    lastBlock_ = kNoBlock;
    if (block.size() <= kBlockCapacity) {
      AddToCount(place.block, 1);
      return;
    }
    std::vector<Record> upper;
    upper.reserve(kBlockCapacity);
    const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
    std::move(half, block.end(), std::back_inserter(upper));
    block.erase(half, block.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block + 1),
                   std::move(upper));
    RebuildCounts();
  }

  // counts_ is the Fenwick tree of the blocks' sizes: counts_[i - 1] sums the blocks
  // i - (i & -i) .. i - 1.
  void RebuildCounts() {
    counts_.assign(blocks_.size(), 0);
    size_ = 0;
    for (std::size_t i = 1; i <= blocks_.size(); ++i) {
      counts_[i - 1] += blocks_[i - 1].size();
      size_ += blocks_[i - 1].size();
      const std::size_t parent = i + (i & (~i + 1));
      if (parent <= blocks_.size()) counts_[parent - 1] += counts_[i - 1];
    }
  }

  void AddToCount(std::size_t block, int delta) {
    for (std::size_t i = block + 1; i <= counts_.size(); i += i & (~i + 1)) {
      counts_[i - 1] += static_cast<std::size_t>(delta);
    }
  }

  std::size_t CountBefore(std::size_t block) const {
    std::size_t sum = 0;
    for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += counts_[i - 1];
    return sum;
  }

  // The block holding a position below size(), and the position's offset in it.
  Place Find(std::size_t index) const {
    std::size_t block = 0;  // blocks passed so far
    std::size_t step = std::bit_floor(counts_.size());
    for (; step > 0; step /= 2) {
      if (block + step <= counts_.size() && counts_[block + step - 1] <= index) {
        block += step;
        index -= counts_[block - 1];
      }
    }
    return {block, index};
  }

  std::vector<std::vector<Record>> blocks_;
  std::vector<std::size_t> counts_;
  std::size_t size_ = 0;
  std::size_t lastBlock_ = kNoBlock;  // the block of the last read, and its first position
  std::size_t lastFirst_ = 0;
};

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
