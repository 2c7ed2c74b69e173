#pragma once
// The order of texts by their bytes (for UTF-8, by their characters' codes), for a system where the
// language's order cannot be had: it sorts, finds and starts consistently, in no language's order.
// A find ignores the case of ASCII letters only.

#include <memory>

#include "runtime/core/collation.h"

namespace rt {

// Named "bytes".
std::unique_ptr<Collation> MakeByteCollation();

}  // namespace rt
