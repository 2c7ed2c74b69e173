// The in-memory driver's reads for lists: counts, ranges and skims in the order of a key, over the
// records' places sorted afresh at each call (a file of a test's size), the store locked.

#include <algorithm>
#include <limits>

#include "runtime/core/error_state.h"
#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/data/record_position.h"

namespace rt {

FileStatus InMemoryFileDriver::Ordered(std::int32_t key, const std::string& position,
                                       std::vector<Place>& places, std::size_t& at) const {
  // The store is locked.
  if (!open_) return {.code = ErrNotOpen};
  if (key < 0 || key > shape_.keys) return {.code = ErrNoRecord};
  places.clear();
  for (const auto& [number, record] : store_->records) places.push_back(PlaceOf(number, key));
  std::sort(places.begin(), places.end());
  at = places.size();
  if (position.empty()) return {};
  const auto number = PositionRecord(key, position);
  if (!number || *number > std::numeric_limits<std::int32_t>::max() ||
      !store_->records.contains(static_cast<std::int32_t>(*number))) {
    return {.code = ErrNoRecord};
  }
  const Place place = PlaceOf(static_cast<std::int32_t>(*number), key);
  at = static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), place) -
                                places.begin());
  return {};
}

FileStatus InMemoryFileDriver::Count(std::int32_t key, const std::string& before,
                                     std::int64_t& count) {
  const std::lock_guard held(store_->lock);
  std::vector<Place> places;
  std::size_t at = 0;
  const FileStatus status = Ordered(key, before, places, at);
  if (status.code == ErrNone) count = static_cast<std::int64_t>(at);
  return status;
}

FileStatus InMemoryFileDriver::ReadRange(std::int32_t key, const std::string& from, bool backwards,
                                         std::int32_t most, std::vector<PlacedRecord>& records) {
  const std::lock_guard held(store_->lock);
  records.clear();
  std::vector<Place> places;
  std::size_t at = 0;
  const FileStatus status = Ordered(key, from, places, at);
  if (status.code != ErrNone) return status;
  // Forwards from the first, or from the record after the one at `from`; backwards from the one
  // before `from`'s (or the last).
  std::size_t next = backwards ? at : (from.empty() ? 0 : at + 1);
  for (std::int32_t taken = 0; taken < most; ++taken) {
    if (backwards ? next == 0 : next >= places.size()) break;
    const Place& place = places[backwards ? --next : next++];
    PlacedRecord placed{.record = store_->records.at(place.number),
                        .position = PositionText(key, place.number)};
    placed.record.blobs.clear();
    records.push_back(std::move(placed));
  }
  return {};
}

FileStatus InMemoryFileDriver::Skim(std::int32_t key, const std::string& from, std::int32_t every,
                                    std::int32_t most, std::vector<std::string>& positions) {
  const std::lock_guard held(store_->lock);
  positions.clear();
  std::vector<Place> places;
  std::size_t at = 0;
  const FileStatus status = Ordered(key, from, places, at);
  if (status.code != ErrNone || every < 1) return status;
  // The every-th record after `from` is `every` places on from it; from the first, the every-th.
  std::size_t index = (from.empty() ? 0 : at + 1) + static_cast<std::size_t>(every) - 1;
  for (std::int32_t taken = 0; taken < most && index < places.size(); ++taken) {
    positions.push_back(PositionText(key, places[index].number));
    index += static_cast<std::size_t>(every);
  }
  return {};
}

}  // namespace rt
