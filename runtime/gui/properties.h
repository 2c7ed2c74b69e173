#pragma once
// Window and control properties. Target 0 is the current window, any other number one of its
// controls. Values are texts (runtime/core/value.h).

#include <cstdint>

#include "runtime/core/value.h"

namespace rt {

Value GetProperty(std::int32_t target, std::int32_t property, std::int32_t index = 0);
void SetProperty(std::int32_t target, std::int32_t property, std::int32_t index, Value value);

}  // namespace rt
