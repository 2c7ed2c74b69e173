#include "runtime/core/before_waiting.h"

#include <map>
#include <mutex>
#include <utility>

namespace rt {
namespace {

struct Registry {
  // Held while work runs, so that removing a work waits for it to end. Recursive: work may
  // register or remove work (a file that closes while it lets go).
  std::recursive_mutex lock;
  std::int64_t last = 0;
  std::map<std::int64_t, std::function<void()>> works;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

std::int64_t AddBeforeWaiting(std::function<void()> work) {
  auto& registry = TheRegistry();
  const std::lock_guard held(registry.lock);
  registry.works.emplace(++registry.last, std::move(work));
  return registry.last;
}

void RemoveBeforeWaiting(std::int64_t registration) {
  auto& registry = TheRegistry();
  const std::lock_guard held(registry.lock);
  registry.works.erase(registration);
}

void BeforeWaiting() {
  auto& registry = TheRegistry();
  const std::lock_guard held(registry.lock);
  for (auto next = registry.works.begin(); next != registry.works.end();) {
    const auto number = next->first;
    auto work = next->second;  // a copy: the work may remove itself
    work();
    next = registry.works.upper_bound(number);
  }
}

}  // namespace rt
