// Sorted adds into a queue at random positions, against std::map on the same records, and the
// queue's keyed and positional reads against the same reads of a flat sorted std::vector of the
// same records (the floor: what a queue held in one array reads at). After the runs it prints,
// for each pair that both ran, the queue's time over the other's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "runtime/core/error_state.h"
#include "runtime/data/queue.h"

namespace {

struct Row {
  std::int32_t KEY = {};
  std::string NAME;
  std::int32_t VALUE = {};
};

// Both sides compare through the queue's order type, so the ratios measure the containers.
const auto kByKeyOrder = rt::By(&Row::KEY);
const rt::Order<Row>& kByKey = kByKeyOrder;

// The keys 0 .. count - 1 in a random order, the same in every run.
std::vector<std::int32_t> ShuffledKeys(std::int64_t count) {
  std::vector<std::int32_t> keys(static_cast<std::size_t>(count));
  std::iota(keys.begin(), keys.end(), 0);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(12));
  return keys;
}

Row MakeRow(std::int32_t key) {
  return {key, "item " + std::to_string(key), key * 3};
}

std::unique_ptr<rt::Queue<Row>> SortedQueue(const std::vector<std::int32_t>& keys) {
  auto queue = rt::QueueNew<Row>();
  for (std::int32_t key : keys) {
    queue->buffer = MakeRow(key);
    rt::QueueAddByKey(*queue, kByKey);
  }
  return queue;
}

// The floor for reads: the records in one sorted array, read as a queue reads them (into a buffer,
// setting the current position and the runtime's error state).
struct FlatRecords {
  explicit FlatRecords(const std::vector<std::int32_t>& keys) {
    for (std::int32_t key : keys) records.push_back(MakeRow(key));
    std::sort(records.begin(), records.end(),
              [](const Row& a, const Row& b) { return kByKey.Less(a, b); });
  }

  void GetAt(std::int32_t position) {
    if (position < 1 || position > static_cast<std::int32_t>(records.size())) {
      rt::SetRuntimeError(rt::ErrNoRecord);
      return;
    }
    buffer = records[static_cast<std::size_t>(position - 1)];
    pointer = position;
    rt::ClearRuntimeError();
  }
  void GetByKey() {
    const auto at = std::lower_bound(records.begin(), records.end(), buffer,
                                     [](const Row& a, const Row& b) { return kByKey.Less(a, b); });
    if (at == records.end() || !kByKey.Equal(*at, buffer)) {
      rt::SetRuntimeError(rt::ErrNoRecord);
      return;
    }
    buffer = *at;
    pointer = static_cast<std::int32_t>(at - records.begin()) + 1;
    rt::ClearRuntimeError();
  }

  std::vector<Row> records;
  Row buffer;
  std::int32_t pointer = 0;
};

void BM_QueueSortedAdds(benchmark::State& state) {
  const std::vector<std::int32_t> keys = ShuffledKeys(state.range(0));
  for (auto _ : state) {
    const std::unique_ptr<rt::Queue<Row>> queue = SortedQueue(keys);
    if (rt::QueueCount(*queue) != state.range(0)) state.SkipWithError("records lost");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MapSortedAdds(benchmark::State& state) {
  const std::vector<std::int32_t> keys = ShuffledKeys(state.range(0));
  for (auto _ : state) {
    std::map<std::int32_t, Row> map;
    for (std::int32_t key : keys) map.emplace(key, MakeRow(key));
    if (static_cast<std::int64_t>(map.size()) != state.range(0)) state.SkipWithError("lost");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reads of sorted records, the queue's made by sorted adds in a random order: `read` makes one
// read of the i-th of the shuffled keys.
template <class Records, class Read>
void Reads(benchmark::State& state, Records& records, const std::vector<std::int32_t>& keys,
           Read read) {
  std::size_t i = 0;
  for (auto _ : state) {
    read(records, keys[i]);
    if (rt::RuntimeErrorCode() != 0) state.SkipWithError("no record");
    benchmark::DoNotOptimize(records.buffer.VALUE);
    i = i + 1 == keys.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

template <class Read>
void QueueReads(benchmark::State& state, Read read) {
  const std::vector<std::int32_t> keys = ShuffledKeys(state.range(0));
  const std::unique_ptr<rt::Queue<Row>> queue = SortedQueue(keys);
  Reads(state, *queue, keys, read);
}

template <class Read>
void FlatReads(benchmark::State& state, Read read) {
  const std::vector<std::int32_t> keys = ShuffledKeys(state.range(0));
  FlatRecords flat(keys);
  Reads(state, flat, keys, read);
}

void BM_QueueGetByKey(benchmark::State& state) {
  QueueReads(state, [](rt::Queue<Row>& queue, std::int32_t key) {
    queue.buffer.KEY = key;
    rt::QueueGetByKey(queue, kByKey);
  });
}

void BM_FlatGetByKey(benchmark::State& state) {
  FlatReads(state, [](FlatRecords& flat, std::int32_t key) {
    flat.buffer.KEY = key;
    flat.GetByKey();
  });
}

void BM_QueueGetAtRandom(benchmark::State& state) {
  QueueReads(state,
             [](rt::Queue<Row>& queue, std::int32_t key) { rt::QueueGetAt(queue, key + 1); });
}

void BM_FlatGetAtRandom(benchmark::State& state) {
  FlatReads(state, [](FlatRecords& flat, std::int32_t key) { flat.GetAt(key + 1); });
}

void BM_QueueGetAtInOrder(benchmark::State& state) {
  std::int32_t position = 0;
  QueueReads(state, [&position](rt::Queue<Row>& queue, std::int32_t) {
    position = position == rt::QueueCount(queue) ? 1 : position + 1;
    rt::QueueGetAt(queue, position);
  });
}

void BM_FlatGetAtInOrder(benchmark::State& state) {
  std::int32_t position = 0;
  FlatReads(state, [&position](FlatRecords& flat, std::int32_t) {
    position = position == static_cast<std::int32_t>(flat.records.size()) ? 1 : position + 1;
    flat.GetAt(position);
  });
}

// Each pair runs side by side, so that the ratio comes from one state of the machine.
BENCHMARK(BM_QueueSortedAdds)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSortedAdds)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueGetByKey)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_FlatGetByKey)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_QueueGetAtRandom)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_FlatGetAtRandom)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_QueueGetAtInOrder)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_FlatGetAtInOrder)->Arg(10000)->Arg(1000000);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatios(
      argc, argv,
      {
          {"BM_QueueSortedAdds", "BM_MapSortedAdds", "sorted adds: queue / std::map"},
          {"BM_QueueGetByKey", "BM_FlatGetByKey", "keyed reads: queue / flat vector"},
          {"BM_QueueGetAtRandom", "BM_FlatGetAtRandom",
           "reads at random positions: queue / flat vector"},
          {"BM_QueueGetAtInOrder", "BM_FlatGetAtInOrder", "reads in order: queue / flat vector"},
      },
      "records");
}
