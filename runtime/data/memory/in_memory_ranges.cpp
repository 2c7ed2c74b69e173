// The in-memory driver's reads for lists: counts, ranges and skims in the order of a key, over the
// records' places sorted afresh at each call (a file of a test's size), the store locked.

#include <algorithm>
#include <limits>

#include "runtime/core/error_state.h"
#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/data/record_position.h"

namespace rt {

bool InMemoryFileDriver::Passes(std::int32_t number, const RecordFilter& filter,
                                const TextFinder& finder) const {
  // The store is locked. A stored record shorter than the layout reads as the buffer holds it.
  auto data = store_->records.at(number).data;
  const auto size = static_cast<std::size_t>(RecordSize(shape_.record));
  if (data.size() < size) data.resize(size, ' ');
  const auto& fields = shape_.record.fields;
  return std::any_of(filter.fields.begin(), filter.fields.end(), [&](std::int32_t field) {
    if (field < 0 || static_cast<std::size_t>(field) >= fields.size()) return false;
    const auto value = ReadField(fields[static_cast<std::size_t>(field)], data);
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr && finder.FoundIn(*text);
  });
}

FileStatus InMemoryFileDriver::Ordered(std::int32_t key, const std::string& position,
                                       const RecordFilter& filter, std::vector<Place>& places,
                                       std::size_t& at, std::size_t& after) const {
  // The store is locked.
  if (!open_) return {.code = ErrNotOpen};
  if (key < 0 || key > shape_.keys) return {.code = ErrNoRecord};
  places.clear();
  const auto finder = collation_->Finder(filter.part);
  for (const auto& [number, record] : store_->records) {
    if (filter.Everything() || Passes(number, filter, *finder)) {
      places.push_back(PlaceOf(number, key));
    }
  }
  std::sort(places.begin(), places.end());
  at = places.size();
  after = 0;
  if (position.empty()) return {};
  const auto number = PositionRecord(key, position);
  if (!number || *number > std::numeric_limits<std::int32_t>::max() ||
      !store_->records.contains(static_cast<std::int32_t>(*number))) {
    return {.code = ErrNoRecord};
  }
  const Place place = PlaceOf(static_cast<std::int32_t>(*number), key);
  at = static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), place) -
                                places.begin());
  // A record the filter leaves out has no place: what follows it starts at `at` itself.
  after = at < places.size() && places[at] == place ? at + 1 : at;
  return {};
}

FileStatus InMemoryFileDriver::Count(std::int32_t key, const std::string& before,
                                     const RecordFilter& filter, std::int64_t& count) {
  const std::lock_guard held(store_->lock);
  std::vector<Place> places;
  std::size_t at = 0, after = 0;
  const FileStatus status = Ordered(key, before, filter, places, at, after);
  if (status.code == ErrNone) count = static_cast<std::int64_t>(at);
  return status;
}

FileStatus InMemoryFileDriver::ReadRange(std::int32_t key, const std::string& from, bool backwards,
                                         std::int32_t most, const RecordFilter& filter,
                                         std::vector<PlacedRecord>& records) {
  const std::lock_guard held(store_->lock);
  records.clear();
  std::vector<Place> places;
  std::size_t at = 0, after = 0;
  const FileStatus status = Ordered(key, from, filter, places, at, after);
  if (status.code != ErrNone) return status;
  // Forwards from the first, or from the record after the one at `from`; backwards from the one
  // before `from`'s (or the last).
  std::size_t next = backwards ? at : after;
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
                                    std::int32_t most, const RecordFilter& filter,
                                    std::vector<std::string>& positions) {
  const std::lock_guard held(store_->lock);
  positions.clear();
  std::vector<Place> places;
  std::size_t at = 0, after = 0;
  const FileStatus status = Ordered(key, from, filter, places, at, after);
  if (status.code != ErrNone || every < 1) return status;
  // The every-th record after `from` is `every` places on from it; from the first, the every-th.
  std::size_t index = after + static_cast<std::size_t>(every) - 1;
  for (std::int32_t taken = 0; taken < most && index < places.size(); ++taken) {
    positions.push_back(PositionText(key, places[index].number));
    index += static_cast<std::size_t>(every);
  }
  return {};
}

}  // namespace rt
