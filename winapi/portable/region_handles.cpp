#include "winapi/portable/region_handles.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace winapi {
namespace {

// Process-wide, as graphics objects are; any thread may create or hand on a region.
//
// Handles are given in increasing order, so the live regions stay sorted by handle in a plain
// vector: making one appends, and a region taken leaves a hole that is dropped at once at the end
// and otherwise once holes are half the table. No call allocates beyond the region itself.
class HandleTable {
 public:
  std::mutex mutex;

  HRGN Adopt(rt::Region region) {
    const std::uintptr_t id = next_++;
    entries_.push_back({id, std::move(region)});
    return reinterpret_cast<HRGN>(id);
  }

  std::optional<rt::Region>* Find(HRGN handle) {
    const auto id = reinterpret_cast<std::uintptr_t>(handle);
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const Entry& e, std::uintptr_t key) { return e.id < key; });
    if (found == entries_.end() || found->id != id || !found->region) return nullptr;
    return &found->region;
  }

  std::optional<rt::Region> Take(HRGN handle) {
    std::optional<rt::Region>* region = Find(handle);
    if (region == nullptr) return std::nullopt;
    std::optional<rt::Region> taken = std::exchange(*region, std::nullopt);
    ++holes_;
    while (!entries_.empty() && !entries_.back().region) {
      entries_.pop_back();
      --holes_;
    }
    if (2 * holes_ > entries_.size()) {
      std::erase_if(entries_, [](const Entry& e) { return !e.region; });
      holes_ = 0;
    }
    return taken;
  }

 private:
  struct Entry {
    std::uintptr_t id;
    std::optional<rt::Region> region;  // empty once taken
  };

  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
  std::uintptr_t next_ = 0x10000;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HRGN AdoptRegion(rt::Region region) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.Adopt(std::move(region));
}

std::optional<rt::Region> TakeRegion(HRGN handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.Take(handle);
}

std::optional<rt::Region> RegionPixels(HRGN handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  const std::optional<rt::Region>* region = table.Find(handle);
  return region != nullptr ? *region : std::nullopt;
}

}  // namespace winapi
