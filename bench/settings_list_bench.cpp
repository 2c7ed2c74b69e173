// Writing and reading a list of records through the settings file, against the floor of that
// work: the list's final bytes written once as a save writes them and split back into records.
// Each list record has three fields.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/profile/profile.h"
#include "runtime/profile/profile_platform.h"
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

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

// The least a list written then read can cost: its final bytes, already in hand, written once as a
// durable save writes them (a temporary file put on disk, renamed over the file, the folder put on
// disk), then split back into records of a queue.
std::int32_t Floor(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".floor";
  std::filesystem::remove(temporary);
  rt::ProfileWriteNewFile(temporary, bytes);
  std::filesystem::rename(temporary, file);
  rt::ProfileSyncFolder(file.parent_path());

  auto queue = rt::QueueNew<SectorRecord>();
  SectorRecord& buffer = queue->buffer;
  bytes.remove_prefix(bytes.find('\n') + 1);  // the section's header
  bytes.remove_prefix(bytes.find('\n') + 1);  // the count
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    line.remove_prefix(line.find('=') + 1);
    for (std::string* field : {&buffer.FAMILY, &buffer.ITEM, &buffer.TYPE}) {
      const auto comma = line.find(',');
      field->assign(line.substr(0, comma));
      line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
    }
    rt::QueueAdd(*queue);
  }
  return rt::QueueCount(*queue);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Milliseconds(std::chrono::steady_clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

class ListBench {
 public:
  explicit ListBench(const benchmark::State& state)
      : records(state.range(0)), queue(FilledQueue(records)) {
    settings.FILENAME = folder.Name("bench.INI");
  }
  ~ListBench() { rt::ProfileFlush(); }

  // Names the file as the program does, without a folder, so that it lives in the configuration
  // folder: here the bench's own folder, through XDG_CONFIG_HOME. The file's path stays the same.
  void NameWithoutFolder() {
    std::filesystem::create_directory(folder.path() / "kavrin");
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    settings.FILENAME = "bench.INI";
    path = folder.Name("kavrin/bench.INI");
  }

  void Finish(benchmark::State& state) const {
    state.SetComplexityN(records);
    state.SetItemsProcessed(state.iterations() * records);
  }

  TempFolder folder;
  SettingsFile settings;
  std::string path = folder.Name("bench.INI");  // the file that FILENAME names
  std::int64_t records;
  std::unique_ptr<rt::Queue<SectorRecord>> queue;
};

// A list written into a new file, then read back in the same run; each round also runs the floor
// on the same bytes, and the counters give both and their ratio.
void WriteThenReadList(benchmark::State& state, ListBench& bench) {
  WriteList(bench.settings, *bench.queue);
  const std::string bytes = ReadFile(bench.path);
  std::chrono::steady_clock::duration ours{};
  std::chrono::steady_clock::duration floor{};
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(bench.path);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    WriteList(bench.settings, *bench.queue);
    if (ReadList(bench.settings) != bench.records) state.SkipWithError("records lost");
    ours += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    if (ReadFile(bench.path) != bytes) state.SkipWithError("other bytes than before");
    const auto floorStart = std::chrono::steady_clock::now();
    if (Floor(bench.path, bytes) != bench.records) state.SkipWithError("floor lost");
    floor += std::chrono::steady_clock::now() - floorStart;
    state.ResumeTiming();
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["ms"] = Milliseconds(ours) / rounds;
  state.counters["floor_ms"] = Milliseconds(floor) / rounds;
  state.counters["x_floor"] = Milliseconds(ours) / Milliseconds(floor);
  bench.Finish(state);
}

void BM_WriteThenReadList(benchmark::State& state) {
  ListBench bench(state);
  WriteThenReadList(state, bench);
}

// The same, with the file named as the program names its own, without a folder.
void BM_WriteThenReadListNamedWithoutFolder(benchmark::State& state) {
  ListBench bench(state);
  bench.NameWithoutFolder();
  WriteThenReadList(state, bench);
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

// The kilobytes of one line of /proc/self/status ("VmHWM:", "VmRSS:").
std::int64_t StatusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stoll(line.substr(field.size()));
  }
  return 0;
}

// The most memory a first read of a large profile file takes, against the file's size: the peak
// resident size is reset before the read (Linux: clear_refs 5) and read after it.
void BM_PeakMemoryReadingALargeFile(benchmark::State& state) {
  TempFolder folder;
  const std::string file = folder.Name("large.ini");
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  {
    std::ofstream out(file, std::ios::binary);
    std::string block;
    for (std::size_t written = 0, number = 0; written < size; ++number) {
      if (number % 1000 == 0) block += "[section " + std::to_string(number / 1000) + "]\n";
      block +=
          "entry" + std::to_string(number) + "=the value of entry " + std::to_string(number) + "\n";
      if (block.size() > (1 << 20) || written + block.size() >= size) {
        out << block;
        written += block.size();
        block.clear();
      }
    }
  }
  const double bytes = static_cast<double>(std::filesystem::file_size(file));
  double peak = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::int64_t before = StatusKilobytes("VmRSS:");
    if (rt::ProfileGet("section 7", "entry7000", "", file) != "the value of entry 7000") {
      state.SkipWithError("the entry was not read");
    }
    peak = static_cast<double>(StatusKilobytes("VmHWM:") - before) * 1024;
    state.PauseTiming();
    std::filesystem::remove(file);
    rt::ProfileFlush();
    rt::ProfileGet("", "", "", file);  // lets the parsed file go
    state.ResumeTiming();
  }
  state.counters["file_mb"] = bytes / (1 << 20);
  state.counters["peak_mb"] = peak / (1 << 20);
  state.counters["x_file"] = peak / bytes;
}
BENCHMARK(BM_PeakMemoryReadingALargeFile)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

#define LIST_SIZES(bench)         \
  BENCHMARK(bench)                \
      ->Arg(1000)                 \
      ->Arg(10000)                \
      ->Arg(65535)                \
      ->Complexity(benchmark::oN) \
      ->Unit(benchmark::kMillisecond)

LIST_SIZES(BM_WriteThenReadList);
LIST_SIZES(BM_WriteThenReadListNamedWithoutFolder);
LIST_SIZES(BM_WriteList);
LIST_SIZES(BM_ReadListAfterAnotherProcessSaved);
LIST_SIZES(BM_PlainReadOfTheFile);

}  // namespace

BENCHMARK_MAIN();
