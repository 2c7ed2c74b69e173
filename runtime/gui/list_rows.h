#pragma once
// The rows of one list as the runtime holds them: a count and the program's function that gives a
// row's text, asked only for the rows that are shown (the display paints them), bound (the row
// that shows a variable) or read. Texts already asked for are kept in a small cache, so that a
// display that asks for each column of a row, or paints the same rows again, costs one call of the
// program's function per row. The program's function may read files: the runtime's error state is
// as it was after each call (not for programs).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// The text of row `row` of a list (from 1), its columns '\t' apart.
using ListRowText = std::function<std::string(std::int32_t row)>;

class ListRows {
 public:
  // The list now has `count` rows, given by `text`; what the cache held is forgotten.
  void Set(std::int32_t count, ListRowText text);
  std::int32_t Count() const { return count_; }
  // The text of row `row`; empty outside 1 to Count().
  const std::string& Text(std::int32_t row);
  // The first row whose first column is `value`, 0 when none is. Reads every row up to it, so
  // only lists of a few rows are bound to variables.
  std::int32_t Find(const std::string& value);

 private:
  struct Slot {
    std::int32_t row = 0;  // 0 = empty
    std::string text;
  };
  static constexpr std::size_t kSlots = 256;  // more than a screenful of rows

  std::int32_t count_ = 0;
  ListRowText text_;
  std::array<Slot, kSlots> cache_;
  std::string none_;
};

}  // namespace rt
