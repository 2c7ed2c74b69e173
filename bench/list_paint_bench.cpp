// A list of books painted from a PostgreSQL server against the same list painted from a SQLite
// file on the same machine: each paint is what a list window reads by the title key (in the
// user's language's order, as the records program's keys are), from a list that has read nothing
// yet: the count and the first screenful of rows (argument 1), or also the
// rows in the middle and the last rows (argument 3: a scroll to the middle and to the end). After
// the runs it prints the ratios, server over file.
//
// The books (200,000 by default; KAVRIN_BENCH_BOOKS sets how many) are added through each driver
// once per run, and the file's keys built after the load. The server is the one that the file
// $KAVRIN_TEST_POSTGRES names holds the connection string of (bench/run starts a throwaway one;
// ctest's fixture does for its short run).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "runtime/core/error_state.h"
#include "runtime/core/typed_ref.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/file_rows.h"
#include "runtime/data/postgres/postgres_file_driver.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/data/transaction.h"

namespace {

constexpr std::int32_t kReadWrite = 0x42;
constexpr std::int32_t kScreenRows = 30;

#pragma pack(push, 1)
struct Book {
  char TITLE[40];
  char AUTHOR[32];
  std::int32_t PAGES;
  double RATING;
};
#pragma pack(pop)

rt::RecordLayout BookLayout() {
  return {
      .table = "paint_books",
      .fields = {{"Title", rt::TypeString, 0, 40},
                 {"Author", rt::TypeString, 40, 32},
                 {"Pages", rt::TypeLong, 72, 4},
                 {"Rating", rt::TypeReal, 76, 8}},
      .keys = {{.name = "ByTitle", .fields = {0}, .collated = true}},
      .blobs = {"Note"},
  };
}

std::int64_t BookCount() {
  const char* count = std::getenv("KAVRIN_BENCH_BOOKS");
  return count != nullptr ? std::atoll(count) : 200000;
}

Book MakeBook(std::int64_t i) {
  Book book;
  std::memset(&book, ' ', sizeof book);
  // Spread over the key's order, not in record order.
  const auto title = "Title " + std::to_string((i * 7919) % 1000003);
  std::memcpy(book.TITLE, title.data(), title.size());
  const std::string author = "Author " + std::to_string(i % 977);
  std::memcpy(book.AUTHOR, author.data(), author.size());
  book.PAGES = static_cast<std::int32_t>(100 + i % 900);
  book.RATING = static_cast<double>(i % 50) / 10;
  return book;
}

// Makes the books file anew through `driver` and fills it in one transaction; answers whether it
// could.
bool Fill(std::unique_ptr<rt::FileDriver> driver, benchmark::State& state) {
  Book buffer{};
  rt::DataFile file(reinterpret_cast<char*>(&buffer), sizeof buffer, std::move(driver));
  rt::FileCreate(file);
  rt::FileOpen(file, kReadWrite);
  if (rt::RuntimeErrorCode() != rt::ErrNone) {
    state.SkipWithError(
        ("the file does not open: " + rt::RuntimeErrorText() + " " + rt::FileErrorText()).c_str());
    return false;
  }
  const auto count = rt::FileCount(file);
  if (count == BookCount()) return true;
  rt::TransactionBegin({&file});
  for (std::int64_t i = count; i < BookCount(); ++i) {
    buffer = MakeBook(i);
    rt::FileAdd(file);
  }
  rt::TransactionCommit();
  if (rt::RuntimeErrorCode() != rt::ErrNone) return false;
  // What a program does after a bulk load: the keys (and on a server the table's statistics) are
  // built anew.
  rt::FileBuild(file);
  return rt::RuntimeErrorCode() == rt::ErrNone;
}

std::string ServerLocation() {
  const char* file = std::getenv("KAVRIN_TEST_POSTGRES");
  std::string location;
  if (file != nullptr) std::getline(std::ifstream(file), location);
  return location;
}

std::string SqlitePath() {
  static const auto path = [] {
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error)
                          ? std::filesystem::path("/dev/shm")
                          : std::filesystem::temp_directory_path();
    return (base / ("kavrin-paint-bench-" + std::to_string(std::random_device{}()) + ".db"))
        .string();
  }();
  return path;
}

// Screenfuls of rows by title (the first; with 3, the middle and the last ones too), as a list
// that has read nothing yet asks for them.
void Paint(rt::DataFile& file, benchmark::State& state) {
  for (auto _ : state) {
    rt::FileRows rows(file.Key(1));
    const auto count = rows.Count();
    std::int64_t pages = 0;
    std::vector<std::int32_t> firsts{1};
    if (state.range(0) == 3) firsts.insert(firsts.end(), {count / 2, count - kScreenRows + 1});
    for (const auto first : firsts) {
      for (std::int32_t row = first; row < first + kScreenRows; ++row) {
        const auto* placed = rows.Row(row);
        if (placed == nullptr) {
          state.SkipWithError("a row was not read");
          return;
        }
        std::int32_t read = 0;
        std::memcpy(&read, placed->record.data.data() + 72, sizeof read);
        pages += read;
      }
    }
    benchmark::DoNotOptimize(pages);
  }
}

template <class Make>
void PaintFrom(benchmark::State& state, Make make) {
  if (!Fill(make(), state)) return;
  Book buffer{};
  rt::DataFile file(reinterpret_cast<char*>(&buffer), sizeof buffer, make());
  rt::FileOpen(file, kReadWrite);
  Paint(file, state);
}

void BM_PaintFromServer(benchmark::State& state) {
  const auto location = ServerLocation();
  if (location.empty()) {
    state.SkipWithError("no server: $KAVRIN_TEST_POSTGRES names none");
    return;
  }
  PaintFrom(state,
            [&] { return std::make_unique<rt::PostgresFileDriver>(location, BookLayout()); });
}

void BM_PaintFromFile(benchmark::State& state) {
  PaintFrom(state,
            [] { return std::make_unique<rt::SqliteFileDriver>(SqlitePath(), BookLayout()); });
}

BENCHMARK(BM_PaintFromServer)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFromFile)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunAndPrintRatios(
      argc, argv, {{"BM_PaintFromServer", "BM_PaintFromFile", "list paint, server / file"}},
      "screens of 30 rows");
  std::error_code ignored;
  std::filesystem::remove(SqlitePath(), ignored);
  return result;
}
