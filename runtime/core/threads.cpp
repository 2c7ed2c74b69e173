/*
 * Numbers threads as they first ask and counts each thread's open name-binding scopes.
 */
#include "runtime/core/threads.h"

#include <atomic>

namespace rt {
namespace {

std::atomic<std::int32_t> lastThreadNumber{0};
thread_local std::int32_t threadNumber = 0;
thread_local std::int32_t bindDepth = 0;

}  // namespace

std::int32_t ThreadNumber() {
  // Zero means not numbered yet; the atomic increment keeps two threads from sharing a number.
  if (threadNumber == 0) threadNumber = ++lastThreadNumber;
  return threadNumber;
}

void BindScopePush(std::int32_t /*kind*/) {
  ++bindDepth;
}

void BindScopePop() {
  if (bindDepth > 0) --bindDepth;
}

std::int32_t BindScopeDepth() {
  return bindDepth;
}

}  // namespace rt
