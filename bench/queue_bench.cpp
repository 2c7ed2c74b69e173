// Sorted adds into a queue at random positions, against std::map on the same records, and the
// queue's keyed and positional reads. After the runs it prints how the queue's adds compare with
// the map's for each count that both ran.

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

#include "runtime/data/queue.h"

namespace {

struct Row {
  std::int32_t KEY = {};
  std::string NAME;
  std::int32_t VALUE = {};
};

const auto kByKey = rt::By(&Row::KEY);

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

// Reads of a sorted queue: `read` makes one read of the i-th of the shuffled keys.
template <class Read>
void QueueReads(benchmark::State& state, Read read) {
  const std::vector<std::int32_t> keys = ShuffledKeys(state.range(0));
  const std::unique_ptr<rt::Queue<Row>> queue = SortedQueue(keys);
  std::size_t i = 0;
  for (auto _ : state) {
    read(*queue, keys[i]);
    if (rt::RuntimeErrorCode() != 0) state.SkipWithError("no record");
    benchmark::DoNotOptimize(queue->buffer.VALUE);
    i = i + 1 == keys.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QueueGetByKey(benchmark::State& state) {
  QueueReads(state, [](rt::Queue<Row>& queue, std::int32_t key) {
    queue.buffer.KEY = key;
    rt::QueueGetByKey(queue, kByKey);
  });
}

void BM_QueueGetAtRandom(benchmark::State& state) {
  QueueReads(state,
             [](rt::Queue<Row>& queue, std::int32_t key) { rt::QueueGetAt(queue, key + 1); });
}

void BM_QueueGetAtInOrder(benchmark::State& state) {
  std::int32_t position = 0;
  QueueReads(state, [&position](rt::Queue<Row>& queue, std::int32_t) {
    position = position == rt::QueueCount(queue) ? 1 : position + 1;
    rt::QueueGetAt(queue, position);
  });
}

BENCHMARK(BM_QueueSortedAdds)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSortedAdds)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueGetByKey)->Arg(1000000);
BENCHMARK(BM_QueueGetAtRandom)->Arg(1000000);
BENCHMARK(BM_QueueGetAtInOrder)->Arg(1000000);

// The console's report, keeping each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }

  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [name, queueTime] : reporter.times) {
    const std::string prefix = "BM_QueueSortedAdds/";
    if (!name.starts_with(prefix)) continue;
    const std::string count = name.substr(prefix.size());
    const auto map = reporter.times.find("BM_MapSortedAdds/" + count);
    if (map == reporter.times.end()) continue;
    std::printf("sorted adds of %s records: queue / std::map = %.2f\n", count.c_str(),
                queueTime / map->second);
  }
  return 0;
}
