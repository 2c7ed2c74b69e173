#include "winapi/portable/region_handles.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace winapi {
namespace {

// Process-wide, as graphics objects are; any thread may create or hand on a region.
struct HandleTable {
  std::mutex mutex;
  std::map<std::uintptr_t, std::unique_ptr<rt::Region>> regions;
  std::uintptr_t next = 0x10000;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HRGN AdoptRegion(rt::Region region) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  const std::uintptr_t id = table.next++;
  table.regions.emplace(id, std::make_unique<rt::Region>(std::move(region)));
  return reinterpret_cast<HRGN>(id);
}

std::unique_ptr<rt::Region> TakeRegion(HRGN handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.regions.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == table.regions.end()) return nullptr;
  std::unique_ptr<rt::Region> region = std::move(found->second);
  table.regions.erase(found);
  return region;
}

std::optional<rt::Region> RegionPixels(HRGN handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.regions.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == table.regions.end()) return std::nullopt;
  return *found->second;
}

}  // namespace winapi
