#pragma once
// The records of a queue in order, held in blocks of a bounded size so that an insert or an erase
// at any position moves the records of one block, not those of the whole queue.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <vector>

namespace rt {

// Positions here count from 0.
//
// Each block's first position is kept in a plain array, and beside it a table that gives for
// every slot of kSlotSize positions the block holding its start, so that the block holding a
// position is one look-up in the table and one comparison. A change to a block makes only the
// entries after it stale; they are recounted when a read or an add next needs them, and only as
// far as it needs, so a series of reads pays nothing for the adds before it. Reads in position
// order go on from the block read last without a look-up. Keyed searches go by the blocks' first
// records, then within one block.
//
// That bookkeeping changes in const reads too: a list, like its queue's buffer, is read by one
// thread at a time.
template <class Record>
class RecordList {
 public:
  // A block holds at most this many records (about 16 KiB of them); a fuller one is split in two.
  static constexpr std::size_t kBlockCapacity =
      std::clamp<std::size_t>(16384 / sizeof(Record), 16, 1024);
  // The positions are looked up in slots of this size, no larger than half a block, so that one
  // slot nearly always lies within one block or two.
  static constexpr std::size_t kSlotShift = std::bit_width(kBlockCapacity / 2) - 1;
  static constexpr std::size_t kSlotSize = std::size_t{1} << kSlotShift;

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
  Record& operator[](std::size_t index) {
    const Place place = Find(index);
    return blocks_[place.block][place.offset];
  }

  void push_back(const Record& record) {
    if (blocks_.empty() || blocks_.back().size() >= kBlockCapacity) {
      blocks_.push_back(NewBlock());
      firsts_.push_back(size_);
    }
    blocks_.back().push_back(record);
    ++size_;
    Changed(blocks_.size());
  }

  // Inserts the record after every record that is not greater in `less`, in which the list must
  // be sorted, and answers its position.
  template <class Less>
  std::size_t InsertAtUpperBound(const Record& record, Less less) {
    if (blocks_.empty()) {
      push_back(record);
      return 0;
    }
    // The last block whose first record is not greater, or the first block.
    const auto after =
        std::partition_point(blocks_.begin() + 1, blocks_.end(),
                             [&](const Block& block) { return !less(record, block.front()); });
    const Block& block = *(after - 1);
    const Place place{
        static_cast<std::size_t>(after - blocks_.begin()) - 1,
        static_cast<std::size_t>(std::upper_bound(block.begin(), block.end(), record, less) -
                                 block.begin())};
    const std::size_t index = FirstOf(place.block) + place.offset;
    Insert(place, record);
    return index;
  }

  // The position of the first record that is not less than `record` in `less`, in which the list
  // must be sorted; size() when there is none.
  template <class Less>
  std::size_t LowerBound(const Record& record, Less less) const {
    // The first record not less is in the last block whose first record is less, or just after it.
    const auto after =
        std::partition_point(blocks_.begin(), blocks_.end(),
                             [&](const Block& block) { return less(block.front(), record); });
    if (after == blocks_.begin()) return 0;
    const Block& block = *(after - 1);
    const auto offset = static_cast<std::size_t>(
        std::lower_bound(block.begin(), block.end(), record, less) - block.begin());
    const auto number = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    Remember(number);  // the caller reads the record found next
    return lastFirst_ + offset;
  }

  // The position of the first record for which `matches` holds; size() when there is none.
  template <class Predicate>
  std::size_t FindIf(Predicate matches) const {
    std::size_t index = 0;
    for (const Block& block : blocks_) {
      const auto found = std::find_if(block.begin(), block.end(), matches);
      if (found != block.end()) return index + static_cast<std::size_t>(found - block.begin());
      index += block.size();
    }
    return size_;
  }

  void erase(std::size_t index) {
    const Place place = Find(index);
    Block& block = blocks_[place.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
    --size_;
    // A block left less than a quarter full joins its successor when the two fit in one.
    const std::size_t next = place.block + 1;
    if (block.empty()) {
      RemoveBlock(place.block);
      Changed(place.block);
      return;
    }
    if (block.size() < kBlockCapacity / 4 && next < blocks_.size() &&
        block.size() + blocks_[next].size() <= kBlockCapacity) {
      std::move(blocks_[next].begin(), blocks_[next].end(), std::back_inserter(block));
      RemoveBlock(next);
    }
    Changed(next);
  }

  void clear() {
    blocks_.clear();
    firsts_.clear();
    size_ = 0;
    Changed(0);
  }

  template <class Less>
  void StableSort(Less less) {
    std::vector<Record> all;
    all.reserve(size_);
    for (Block& block : blocks_) std::move(block.begin(), block.end(), std::back_inserter(all));
    std::stable_sort(all.begin(), all.end(), less);
    // Blocks three quarters full leave room for the inserts that usually follow a sort.
    constexpr std::size_t kFill = std::max<std::size_t>(1, kBlockCapacity * 3 / 4);
    blocks_.clear();
    firsts_.clear();
    for (std::size_t from = 0; from < all.size(); from += kFill) {
      Block& block = blocks_.emplace_back(NewBlock());
      const std::size_t to = std::min(all.size(), from + kFill);
      std::move(all.begin() + static_cast<std::ptrdiff_t>(from),
                all.begin() + static_cast<std::ptrdiff_t>(to), std::back_inserter(block));
    }
    firsts_.resize(blocks_.size());
    Changed(0);
  }

 private:
  using Block = std::vector<Record>;
  struct Place {
    std::size_t block;
    std::size_t offset;
  };
  struct Start {
    std::size_t block;
    std::size_t first;  // its first record's position
  };

  // A block has room for one record more than it holds, so that the insert that splits it does
  // not first move it to a larger allocation.
  static Block NewBlock() {
    Block block;
    block.reserve(kBlockCapacity + 1);
    return block;
  }

  void Insert(Place place, const Record& record) {
    Block& block = blocks_[place.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), record);
    ++size_;
    if (block.size() > kBlockCapacity) {
      Block upper = NewBlock();
      const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
      std::move(half, block.end(), std::back_inserter(upper));
      block.erase(half, block.end());
      const auto at = static_cast<std::ptrdiff_t>(place.block + 1);
      blocks_.insert(blocks_.begin() + at, std::move(upper));
      firsts_.insert(firsts_.begin() + at, 0);
    }
    Changed(place.block + 1);
  }

  void RemoveBlock(std::size_t number) {
    const auto at = static_cast<std::ptrdiff_t>(number);
    blocks_.erase(blocks_.begin() + at);
    firsts_.erase(firsts_.begin() + at);
  }

  // The blocks from `number` on may have moved: their first positions are stale, and the block
  // read last may have changed.
  void Changed(std::size_t number) {
    counted_ = std::min(counted_, number);
    slotted_ = std::min(slotted_, counted_);
    const std::size_t slotsKnown =
        slotted_ == 0 ? 0 : (firsts_[slotted_ - 1] + kSlotSize - 1) >> kSlotShift;
    if (slots_.size() > slotsKnown) slots_.resize(slotsKnown);
    lastCount_ = 0;
  }

  // Recounts the first position of the next stale block.
  void CountNext() const {
    firsts_[counted_] = counted_ == 0 ? 0 : firsts_[counted_ - 1] + blocks_[counted_ - 1].size();
    ++counted_;
  }

  std::size_t FirstOf(std::size_t number) const {
    while (counted_ <= number) CountNext();
    return firsts_[number];
  }

  void Remember(std::size_t number) const { Remember({number, FirstOf(number)}); }
  void Remember(Start start) const {
    lastBlock_ = start.block;
    lastFirst_ = start.first;
    lastCount_ = blocks_[start.block].size();
  }

  // Enters the next block into the slot table: the slots that start in the block before it.
  void SlotNext() const {
    if (counted_ == slotted_) CountNext();
    if (slotted_ > 0) {
      const Start start{slotted_ - 1, firsts_[slotted_ - 1]};
      while ((slots_.size() << kSlotShift) < firsts_[slotted_]) slots_.push_back(start);
    }
    ++slotted_;
  }

  // The block holding the slot's first position; the last block for the slots it alone holds.
  Start SlotStart(std::size_t slot) const {
    if (slot < slots_.size()) return slots_[slot];
    return {blocks_.size() - 1, firsts_[blocks_.size() - 1]};
  }

  // The block holding a position below size(), and the position's offset in it.
  Place Find(std::size_t index) const {
    if (index - lastFirst_ >= lastCount_) {
      if (lastCount_ != 0 && index - lastFirst_ == lastCount_ && lastBlock_ + 1 < blocks_.size()) {
        Remember(lastBlock_ + 1);
      } else {
        // The position lies between the blocks holding its slot's start and the next slot's:
        // nearly always one block, or two neighbours, told apart without a branch so that a
        // mispredicted one does not stall the reads around it. Slots over blocks that erases
        // left small narrow the range first.
        const std::size_t slot = index >> kSlotShift;
        while (slotted_ < blocks_.size() && slots_.size() <= slot + 1) SlotNext();
        Start start = SlotStart(slot);
        Start last = SlotStart(slot + 1);
        while (last.block - start.block > 1) {
          const std::size_t middle = start.block + (last.block - start.block) / 2;
          if (firsts_[middle] <= index) {
            start = {middle, firsts_[middle]};
          } else {
            last = {middle - 1, firsts_[middle - 1]};
          }
        }
        const bool inLast = last.first <= index;
        Remember({inLast ? last.block : start.block, inLast ? last.first : start.first});
      }
    }
    return {lastBlock_, index - lastFirst_};
  }

  std::vector<Block> blocks_;
  std::size_t size_ = 0;
  // firsts_[i] is the position of block i's first record, known for the blocks below counted_.
  mutable std::vector<std::size_t> firsts_;
  mutable std::size_t counted_ = 0;
  // slots_[k] is the block holding position k * 2^kSlotShift and its first position, known for
  // the positions before the first of block slotted_ - 1 (slotted_ <= counted_).
  mutable std::vector<Start> slots_;
  mutable std::size_t slotted_ = 0;
  // The block read last, its first position and its size when read; no block when the size is 0.
  mutable std::size_t lastBlock_ = 0;
  mutable std::size_t lastFirst_ = 0;
  mutable std::size_t lastCount_ = 0;
};

}  // namespace rt
