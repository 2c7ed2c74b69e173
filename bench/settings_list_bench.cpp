// Writing and reading a list of records through the settings file, against one plain read of
// the file the list makes. Each list record has three fields.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/profile/profile.h"
#include "settings/settings_file.h"
#include "tests/profile/temp_folder.h"

namespace {

constexpr const char* kSection = "Bench";
constexpr const char* kList = "List";

std::unique_ptr<rt::Queue<SectorRecord>> FilledQueue(std::int64_t records) {
  auto queue = rt::QueueNew<SectorRecord>();
  for (std::int64_t i = 1; i <= records; ++i) {
    const std::string number = std::to_string(i);
    queue->buffer = {"family " + number, "item " + number, "type " + number};
    rt::QueueAdd(*queue);
  }
  return queue;
}

void WriteList(const SettingsFile& settings, rt::Queue<SectorRecord>& queue) {
  SectorRecord& buffer = queue.buffer;
  settings.WriteList(kSection, kList, queue, {&buffer.FAMILY, SectorRecord::kTextLength},
                     {&buffer.ITEM, SectorRecord::kTextLength},
                     {&buffer.TYPE, SectorRecord::kTextLength});
  rt::ProfileFlush();
}

std::int32_t ReadList(const SettingsFile& settings) {
  auto queue = rt::QueueNew<SectorRecord>();
  SectorRecord& buffer = queue->buffer;
  settings.ReadList(kSection, kList, *queue, {&buffer.FAMILY, SectorRecord::kTextLength},
                    {&buffer.ITEM, SectorRecord::kTextLength},
                    {&buffer.TYPE, SectorRecord::kTextLength});
  return rt::QueueCount(*queue);
}

// Replaces the file by a copy of itself, as another process saving it would, so that the next
// profile call reads and parses it again.
void TouchAsAnotherProcess(const std::filesystem::path& file) {
  std::filesystem::path copy = file;
  copy += ".copy";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::rename(copy, file);
}

class ListBench {
 public:
  explicit ListBench(const benchmark::State& state)
      : records(state.range(0)), queue(FilledQueue(records)) {
    settings.FILENAME = folder.Name("bench.INI");
  }
  ~ListBench() { rt::ProfileFlush(); }

  void Finish(benchmark::State& state) const {
    state.SetComplexityN(records);
    state.SetItemsProcessed(state.iterations() * records);
  }

  TempFolder folder;
  SettingsFile settings;
  std::int64_t records;
  std::unique_ptr<rt::Queue<SectorRecord>> queue;
};

// A list written into a new file, then read back in the same run.
void BM_WriteThenReadList(benchmark::State& state) {
  ListBench bench(state);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(bench.settings.FILENAME);
    state.ResumeTiming();
    WriteList(bench.settings, *bench.queue);
    if (ReadList(bench.settings) != bench.records) state.SkipWithError("records lost");
  }
  bench.Finish(state);
}

void BM_WriteList(benchmark::State& state) {
  ListBench bench(state);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(bench.settings.FILENAME);
    state.ResumeTiming();
    WriteList(bench.settings, *bench.queue);
  }
  bench.Finish(state);
}

// A list read from a file that another process has just saved: it is read and parsed first.
void BM_ReadListAfterAnotherProcessSaved(benchmark::State& state) {
  ListBench bench(state);
  WriteList(bench.settings, *bench.queue);
  for (auto _ : state) {
    state.PauseTiming();
    TouchAsAnotherProcess(bench.settings.FILENAME);
    state.ResumeTiming();
    if (ReadList(bench.settings) != bench.records) state.SkipWithError("records lost");
  }
  bench.Finish(state);
}

// One plain read of the whole file the list makes, for comparison.
void BM_PlainReadOfTheFile(benchmark::State& state) {
  ListBench bench(state);
  WriteList(bench.settings, *bench.queue);
  for (auto _ : state) {
    std::ifstream in(bench.settings.FILENAME, std::ios::binary);
    std::string bytes(std::filesystem::file_size(bench.settings.FILENAME), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  bench.Finish(state);
}

#define LIST_SIZES(bench)         \
  BENCHMARK(bench)                \
      ->Arg(1000)                 \
      ->Arg(10000)                \
      ->Arg(65535)                \
      ->Complexity(benchmark::oN) \
      ->Unit(benchmark::kMillisecond)

LIST_SIZES(BM_WriteThenReadList);
LIST_SIZES(BM_WriteList);
LIST_SIZES(BM_ReadListAfterAnotherProcessSaved);
LIST_SIZES(BM_PlainReadOfTheFile);

}  // namespace

BENCHMARK_MAIN();
