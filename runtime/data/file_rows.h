#pragma once
// A data file's records as numbered rows in record order or in a key's order: what a list that
// shows a large file asks for. A row costs a read of the block of rows around it, found from the
// file's start or end or from a mark (the position of every block's last row, gathered from the
// order's key alone as far as a row needs), never by counting records from the start at every
// read; the blocks read last are kept. Reading rows leaves the file's buffer, current record and
// scan as they were, so a list can paint while a form works on a record.
//
// The rows are those of the file as it was when they were read: after the file changes, Forget()
// makes the next call count and read again.
//
// The rows may be only those a filter lets through, and may run backwards (the last record in the
// order first); either change makes them be counted and read again.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "runtime/data/data_file.h"
#include "runtime/data/file_driver.h"
#include "runtime/data/file_key.h"

namespace rt {

class FileRows {
 public:
  // Rows of `block` records are read at a time.
  static constexpr std::int32_t kBlock = 64;

  explicit FileRows(DataFile& file, std::int32_t block = kBlock);  // record order
  explicit FileRows(FileKey& key, std::int32_t block = kBlock);

  void Forget();
  // The rows are the records `filter` lets through, in the order `key` (null: record order)
  // gives them, the last first when `backwards`.
  void Arrange(FileKey* key, bool backwards, RecordFilter filter);
  // The number of rows; 0 when the file cannot be counted (the error state says why).
  std::int32_t Count();
  // Row `row`, from 1 to Count(): its record (blobs empty) and position; null when there is no
  // such row or it cannot be read (the error state says why). Valid until the next call.
  const PlacedRecord* Row(std::int32_t row);
  // The row of the record at `position` (one of the order's positions); 0 when it is not there.
  std::int32_t RowOf(const std::string& position);

 private:
  struct Block {
    std::int32_t number = 0;  // from 0: rows number * size + 1 on
    std::vector<PlacedRecord> rows;
  };
  static constexpr std::size_t kKeptBlocks = 4;  // two screenfuls and more, either way
  // Rows from the end this near are read backwards from the next block rather than skimmed to.
  static constexpr std::int32_t kBackwardReach = 4096;

  // The row in the order's own direction.
  std::int32_t Forwards(std::int32_t row) { return backwards_ ? Count() - row + 1 : row; }
  const Block* Read(std::int32_t number);
  // Gathers marks until `wanted` of them are known; false when the file has fewer rows.
  bool MarkUpTo(std::size_t wanted);
  const Block* Kept(std::int32_t number) const;
  std::vector<PlacedRecord> Range(const std::string& from, bool backwards, std::int32_t most);

  DataFile& file_;
  FileKey* key_;  // null = record order
  bool backwards_ = false;
  RecordFilter filter_;
  std::int32_t block_;
  std::optional<std::int32_t> count_;
  std::vector<std::string> marks_;  // marks_[i]: the position of row (i + 1) * block
  std::deque<Block> kept_;          // the blocks read last, the latest first
};

}  // namespace rt
