// The records program's list over a file of 20,000 books, read as the list reads it (rt::FileRows
// over the SQLite driver): what a key typed into the find field costs (the books holding the text
// counted, and the first screenful read), and a screenful far down the list sorted the other way,
// each in the user's language's order (the collated title index).
//
//   BM_FindAsTyped/n   the find field holding the first n letters of "frank h"
//   BM_SortedScreenful the 20 rows from row 10,000, by title the other way, unfiltered
//   BM_FoundScreenful  the same after "e" narrowed the list (about half the books)
//   BM_LetterJump      a letter typed in the list that no title starts with: the search for the
//                      next title starting with it, the list in no known order (every row read)
//                      and sorted by title (halved)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "records/book_record.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/file_rows.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/data/transaction.h"
#include "runtime/display/row_search.h"

namespace {

constexpr std::int64_t kBooks = 20000;
constexpr std::int32_t kScreenful = 20;
constexpr const char* kQuery = "frank h";

// Titles and authors with marked letters, spread over the order.
BookRecord MakeBook(std::int64_t i) {
  static const char* const kWords[] = {"Čarobnjak", "Dune",  "Zlatarovo", "Šuma",    "Odyssey",
                                       "Ćilim",     "Đurđa", "Anna",      "Žitnica", "Emma"};
  static const char* const kAuthors[] = {"Frank Herbert", "August Šenoa", "Homer",
                                         "L. Frank Baum", "Jane Austen",  "Ivo Andrić"};
  BookRecord book;
  BlankBook(book);
  SetField(book.TITLE,
           std::string(kWords[(i * 7) % 10]) + " " + std::to_string((i * 7919) % kBooks));
  SetField(book.AUTHOR, kAuthors[i % 6]);
  book.PAGES = static_cast<std::int32_t>(100 + i % 900);
  return book;
}

// The shelf the cases share: made once, in memory where the system has a file system there.
struct Shelf {
  Shelf() {
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error)
                          ? std::filesystem::path("/dev/shm")
                          : std::filesystem::temp_directory_path();
    path = (base / ("kavrin-list-find-" + std::to_string(std::random_device{}()) + ".db")).string();
    file =
        std::make_unique<rt::DataFile>(reinterpret_cast<char*>(&buffer), sizeof buffer,
                                       std::make_unique<rt::SqliteFileDriver>(path, BookLayout()));
    rt::FileCreate(*file);
    rt::FileOpen(*file, rt::kOpenReadWrite | rt::kOpenDenyNone);
    rt::TransactionBegin({file.get()});
    for (std::int64_t i = 0; i < kBooks; ++i) {
      buffer = MakeBook(i);
      rt::FileAdd(*file);
    }
    rt::TransactionCommit();
  }
  ~Shelf() {
    file.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  std::string path;
  BookRecord buffer{};
  std::unique_ptr<rt::DataFile> file;
};

Shelf& TheShelf() {
  static Shelf shelf;
  return shelf;
}

rt::RecordFilter Finding(std::string part) {
  return {.fields = {kTitleField, kAuthorField}, .part = std::move(part)};
}

// Reads rows `first` to `first` + kScreenful - 1, as a list paints them.
void Paint(rt::FileRows& rows, std::int32_t first, benchmark::State& state) {
  for (std::int32_t row = first; row < first + kScreenful && row <= rows.Count(); ++row) {
    if (rows.Row(row) == nullptr) state.SkipWithError("a row could not be read");
  }
}

void BM_FindAsTyped(benchmark::State& state) {
  Shelf& shelf = TheShelf();
  rt::FileRows rows(shelf.file->Key(kTitleField + 1));
  const std::string part = std::string(kQuery).substr(0, static_cast<std::size_t>(state.range(0)));
  std::int32_t found = 0;
  for (auto _ : state) {
    rows.Arrange(&shelf.file->Key(kTitleField + 1), false, Finding(part));
    found = rows.Count();
    Paint(rows, 1, state);
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_FindAsTyped)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

void BM_SortedScreenful(benchmark::State& state) {
  Shelf& shelf = TheShelf();
  rt::FileRows rows(shelf.file->Key(kTitleField + 1));
  for (auto _ : state) {
    rows.Arrange(&shelf.file->Key(kTitleField + 1), true, {});
    Paint(rows, static_cast<std::int32_t>(kBooks / 2), state);
  }
}
BENCHMARK(BM_SortedScreenful)->Unit(benchmark::kMillisecond);

void BM_FoundScreenful(benchmark::State& state) {
  Shelf& shelf = TheShelf();
  rt::FileRows rows(shelf.file->Key(kTitleField + 1));
  std::int32_t found = 0;
  for (auto _ : state) {
    rows.Arrange(&shelf.file->Key(kTitleField + 1), true, Finding("e"));
    found = rows.Count();
    Paint(rows, found / 2, state);
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_FoundScreenful)->Unit(benchmark::kMillisecond);

// The list's rows by title, read as the records program reads them.
rt::display::RowText TitleRows(rt::FileRows& rows) {
  return [&rows](std::int32_t row) -> std::string {
    const rt::PlacedRecord* placed = rows.Row(row);
    if (placed == nullptr) return {};
    BookRecord book;
    placed->record.data.copy(reinterpret_cast<char*>(&book), sizeof book);
    return FieldText(book.TITLE) + '\t' + FieldText(book.AUTHOR);
  };
}

// Arg 0: the list in no order the search knows (sorted by another column); every row is read.
// Arg 1: sorted by title; the rows are halved, each time with rows the list has not read yet.
void BM_LetterJump(benchmark::State& state) {
  Shelf& shelf = TheShelf();
  const auto order =
      state.range(0) == 0 ? rt::display::RowOrder::Unknown : rt::display::RowOrder::Ascending;
  std::int32_t found = 0;
  for (auto _ : state) {
    rt::FileRows rows(shelf.file->Key(kTitleField + 1));
    found = rt::display::FindRowStartingWith(rows.Count(), TitleRows(rows), 2, "q",
                                             rt::display::ListCollation(), order);
  }
  if (found != 0) state.SkipWithError("a title starts with q");
}
BENCHMARK(BM_LetterJump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
