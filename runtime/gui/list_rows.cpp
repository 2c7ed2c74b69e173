#include "runtime/gui/list_rows.h"

#include <algorithm>
#include <utility>

#include "runtime/core/error_state.h"

namespace rt {
namespace {

// The error state belongs to the program's own operations: a row read while the display paints
// (inside a wait, a message box) leaves it as it was.
class KeptErrorState {
 public:
  KeptErrorState()
      : code_(RuntimeErrorCode()),
        text_(RuntimeErrorText()),
        fileCode_(FileErrorCode()),
        fileText_(FileErrorText()) {}
  ~KeptErrorState() {
    if (code_ == ErrNone) {
      ClearRuntimeError();
      return;
    }
    if (code_ == ErrDriver) SetFileError(fileCode_, fileText_);
    SetRuntimeError(code_, text_);
  }
  KeptErrorState(const KeptErrorState&) = delete;
  KeptErrorState& operator=(const KeptErrorState&) = delete;

 private:
  std::int32_t code_;
  std::string text_;
  std::string fileCode_;
  std::string fileText_;
};

}  // namespace

void ListRows::Set(std::int32_t count, ListRowText text) {
  count_ = text ? std::max(count, 0) : 0;
  text_ = std::move(text);
  for (Slot& slot : cache_) slot.row = 0;
}

const std::string& ListRows::Text(std::int32_t row) {
  if (row < 1 || row > count_) return none_;
  Slot& slot = cache_[static_cast<std::size_t>(row) % kSlots];
  if (slot.row != row) {
    const KeptErrorState kept;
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
