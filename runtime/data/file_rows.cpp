/*
 * Turns row numbers into records by reading whole blocks and keeping the latest few. Row maps a
 * row to a block, and Read takes that block from the kept ones or reads it from the nearest known
 * place: the file's start, its end, the block after it, or a mark. The count, the marks and the
 * blocks describe one state of the file under one order and filter, so they are dropped together.
 */
#include "runtime/data/file_rows.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"

namespace rt {

// At least 1, since Row divides by the block size.
FileRows::FileRows(DataFile& file, std::int32_t block)
    : file_(file), key_(nullptr), block_(std::max(block, 1)) {}

FileRows::FileRows(FileKey& key, std::int32_t block)
    : file_(key.File()), key_(&key), block_(std::max(block, 1)) {}

void FileRows::Forget() {
  count_.reset();
  marks_.clear();
  kept_.clear();
}

void FileRows::Arrange(FileKey* key, bool backwards, RecordFilter filter) {
  key_ = key;
  backwards_ = backwards;
  filter_ = std::move(filter);
  Forget();
}

std::int32_t FileRows::Count() {
  if (!count_) {
    const std::int64_t count = FileCount(file_, filter_);
    // A failure is not stored, so the next call counts again.
    if (count < 0) return 0;
    count_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
  }
  return *count_;
}

const PlacedRecord* FileRows::Row(std::int32_t row) {
  if (row < 1 || row > Count()) return nullptr;
  // With blocks of 64, row 130 is index 1 of block 2. Running backwards over 200 rows, row 1
  // becomes 200: index 7 of block 3.
  row = Forwards(row);
  const Block* block = Read((row - 1) / block_);
  const auto index = static_cast<std::size_t>((row - 1) % block_);
  // The block may hold fewer rows than counted if the file has shrunk since.
  return block != nullptr && index < block->rows.size() ? &block->rows[index] : nullptr;
}

std::int32_t FileRows::RowOf(const std::string& position) {
  const std::int64_t before = key_ != nullptr ? FileCountBefore(*key_, position, filter_)
                                              : FileCountBefore(file_, position, filter_);
  // The records before it, plus one, make the forward row; Forwards is its own inverse. The test
  // against Count() also keeps the cast in range.
  return before < 0 || before >= Count() ? 0 : Forwards(static_cast<std::int32_t>(before) + 1);
}

std::vector<PlacedRecord> FileRows::Range(const std::string& from, bool backwards,
                                          std::int32_t most) {
  return key_ != nullptr ? FileReadRange(*key_, from, backwards, most, filter_)
                         : FileReadRange(file_, from, backwards, most, filter_);
}

const FileRows::Block* FileRows::Kept(std::int32_t number) const {
  const auto found = std::find_if(kept_.begin(), kept_.end(),
                                  [number](const Block& b) { return b.number == number; });
  return found == kept_.end() ? nullptr : &*found;
}

bool FileRows::MarkUpTo(std::size_t wanted) {
  // Goes on from the last mark, as a skim may give fewer than asked; an empty answer ends the
  // loop.
  while (marks_.size() < wanted) {
    const auto more = static_cast<std::int32_t>(
        std::min<std::size_t>(wanted - marks_.size(), std::numeric_limits<std::int32_t>::max()));
    const std::string from = marks_.empty() ? std::string{} : marks_.back();
    const auto found = key_ != nullptr ? FileSkim(*key_, from, block_, more, filter_)
                                       : FileSkim(file_, from, block_, more, filter_);
    if (RuntimeErrorCode() != ErrNone || found.empty()) return false;
    marks_.insert(marks_.end(), found.begin(), found.end());
  }
  return true;
}

const FileRows::Block* FileRows::Read(std::int32_t number) {
  if (const Block* kept = Kept(number)) return kept;
  const std::int32_t count = Count();
  const std::int32_t first = number * block_;  // rows before the block
  const std::int32_t size = std::min(block_, count - first);
  if (size <= 0) return nullptr;
  Block block{.number = number};
  const Block* after = Kept(number + 1);
  if (number == 0) {
    block.rows = Range({}, false, size);
  } else if (first + size == count) {
    // The last block: the file's last records, read from its end.
    block.rows = Range({}, true, size);
    // Records came nearest the end first; rows are kept in the order's direction.
    std::reverse(block.rows.begin(), block.rows.end());
  } else if (after != nullptr && !after->rows.empty() && count - first <= kBackwardReach) {
    block.rows = Range(after->rows.front().position, true, size);
    std::reverse(block.rows.begin(), block.rows.end());
  } else {
    // Block 2 starts after marks_[1], the position of row 128 when blocks hold 64.
    if (!MarkUpTo(static_cast<std::size_t>(number))) return nullptr;
    block.rows = Range(marks_[static_cast<std::size_t>(number - 1)], false, size);
  }
  if (RuntimeErrorCode() != ErrNone) return nullptr;
  // A block read forwards whole ends with the next mark.
  if (marks_.size() == static_cast<std::size_t>(number) &&
      block.rows.size() == static_cast<std::size_t>(block_)) {
    // Reading on block by block thus needs no skims.
    marks_.push_back(block.rows.back().position);
  }
  kept_.push_front(std::move(block));
  // Drops the block read longest ago; using a kept block does not move it up.
  if (kept_.size() > kKeptBlocks) kept_.pop_back();
  return &kept_.front();
}

}  // namespace rt
