#pragma once
// Thread numbers and name-binding scopes.

#include <cstdint>

namespace rt {

// 1 on the first thread that asks; each further thread gets the next number.
std::int32_t ThreadNumber();

// Name-binding scopes nest per thread; a window opens one for its lifetime.
void BindScopePush(std::int32_t kind);
void BindScopePop();
std::int32_t BindScopeDepth();

}  // namespace rt
