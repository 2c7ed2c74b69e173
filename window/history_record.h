#pragma once
// One control's field history: the variable the control shows and the copy that remembers the
// value it held when the form last completed.

#include <cstdint>

#include "runtime/core/typed_ref.h"

struct HistoryRecord {
  rt::TypedRef VALUEREF = {};
  rt::TypedRef COPYREF = {};
  std::int32_t CONTROLNO = {};
  std::uint32_t TYPEDETAIL = {};  // handed to the runtime's assignment with both references
};
