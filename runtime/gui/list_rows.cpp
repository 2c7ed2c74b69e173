#include "runtime/gui/list_rows.h"

#include <algorithm>
#include <utility>

namespace rt {

void ListRows::Set(std::int32_t count, ListRowText text) {
  count_ = text ? std::max(count, 0) : 0;
  text_ = std::move(text);
  for (Slot& slot : cache_) slot.row = 0;
}

const std::string& ListRows::Text(std::int32_t row) {
  if (row < 1 || row > count_) return none_;
  Slot& slot = cache_[static_cast<std::size_t>(row) % kSlots];
  if (slot.row != row) {
    slot.text = text_(row);
    slot.row = row;
  }
  return slot.text;
}

std::int32_t ListRows::Find(const std::string& value) {
  for (std::int32_t row = 1; row <= count_; ++row) {
    const std::string& text = Text(row);
    if (text.compare(0, text.find('\t'), value) == 0) return row;
  }
  return 0;
}

}  // namespace rt
