// The records program's import and export of comma-separated values over a SQLite books file:
//
//   BM_ImportBooks  20,000 lines read, checked and added in one transaction (a fresh file each
//                   time), as the Import button adds them once the user said yes
//   BM_ExportBooks  the 20,000 books of a file written out as the list reads them (rt::FileRows,
//                   by title), into a stream that keeps nothing, as a list larger than memory is

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include "errors/error_reporter.h"
#include "records/book_exchange.h"
#include "records/csv_rows.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/file_rows.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"

namespace {

constexpr int kBooks = 20000;

// The file's lines: titles and authors with marked letters, a note with a comma and a quote.
std::string ImportedLines() {
  std::string text = CsvLine({"Title", "Author", "Pages", "Finished", "Genre", "Note"});
  for (int i = 0; i < kBooks; ++i) {
    text +=
        CsvLine({"\xC5\xA0uma " + std::to_string((i * 7919) % kBooks),
                 "August \xC5\xA0"
                 "enoa",
                 std::to_string(100 + i % 900), "2024-05-06", "Fiction", "Read twice, \"slowly\""});
  }
  return text;
}

std::filesystem::path FreshName() {
  std::error_code error;
  const auto base = std::filesystem::is_directory("/dev/shm", error)
                        ? std::filesystem::path("/dev/shm")
                        : std::filesystem::temp_directory_path();
  return base / ("kavrin-exchange-" + std::to_string(std::random_device{}()) + ".db");
}

// A books file of its own, open and empty at first.
struct Shelf {
  Shelf() : path(FreshName()) {
    books = std::make_unique<BookFile>(
        std::make_unique<rt::SqliteFileDriver>(path.string(), BookLayout()), "books", reporter);
    rt::FileCreate(books->file);
    rt::FileOpen(books->file, rt::kOpenReadWrite | rt::kOpenDenyNone);
  }
  ~Shelf() {
    books.reset();
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  std::filesystem::path path;
  ErrorReporter reporter;
  std::unique_ptr<BookFile> books;
};

// Counts what it is given and keeps none of it.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++count;
    return c;
  }
};

void BM_ImportBooks(benchmark::State& state) {
  const std::string lines = ImportedLines();
  for (auto _ : state) {
    state.PauseTiming();
    auto shelf = std::make_unique<Shelf>();
    std::istringstream in(lines);
    state.ResumeTiming();
    if (AddBooks(*shelf->books, in)) state.SkipWithError("the books could not be added");
    state.PauseTiming();
    shelf.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBooks);
}
BENCHMARK(BM_ImportBooks)->Unit(benchmark::kMillisecond);

void BM_ExportBooks(benchmark::State& state) {
  Shelf shelf;
  std::istringstream in(ImportedLines());
  if (AddBooks(*shelf.books, in)) {
    state.SkipWithError("the books could not be added");
    return;
  }
  for (auto _ : state) {
    rt::FileRows rows(shelf.books->file.Key(1));
    CountingBuffer counted;
    std::ostream out(&counted);
    if (!WriteBooks(rows, out)) state.SkipWithError("the books could not be written");
    benchmark::DoNotOptimize(counted.count);
  }
  state.SetItemsProcessed(state.iterations() * kBooks);
}
BENCHMARK(BM_ExportBooks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
