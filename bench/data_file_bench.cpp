// The SQLite data-file driver through the runtime's file operations, against plain SQLite code
// doing the same work in the same run: a prepared statement stepped or run with the sqlite3 C
// interface, each row's values copied into a record buffer of the same layout as the driver fills
// it (texts blank-padded, numbers in place, the blob into a string). After the runs it prints each
// pair's ratio, ours over plain SQLite's.
//
//   full scan in record order, and by a key (a text index)  - 100,000 records
//   gets of single records at random positions (by rowid)
//   adds framed in one transaction                           - 100,000 records a run

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "runtime/core/error_state.h"
#include "runtime/core/typed_ref.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/data/transaction.h"

namespace {

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;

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
      .table = "books",
      .fields = {{"Title", rt::TypeString, 0, 40},
                 {"Author", rt::TypeString, 40, 32},
                 {"Pages", rt::TypeLong, 72, 4},
                 {"Rating", rt::TypeReal, 76, 8}},
      .keys = {{.name = "ByTitle", .fields = {0}}},
      .blobs = {"Note"},
  };
}

std::string TitleOf(std::int64_t i) {
  // Spread over the key's order, not in record order.
  return "Title " + std::to_string((i * 7919) % 100003);
}

Book MakeBook(std::int64_t i) {
  Book book;
  std::memset(&book, ' ', sizeof book);
  const auto title = TitleOf(i);
  std::memcpy(book.TITLE, title.data(), title.size());
  const std::string author = "Author " + std::to_string(i % 977);
  std::memcpy(book.AUTHOR, author.data(), author.size());
  book.PAGES = static_cast<std::int32_t>(100 + i % 900);
  book.RATING = static_cast<double>(i % 50) / 10;
  return book;
}

// In memory where the system has a file system there (/dev/shm), so that the disk's own speed,
// shared with whatever else runs, does not drown the work compared.
std::filesystem::path Folder() {
  static const auto folder = [] {
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error)
                          ? std::filesystem::path("/dev/shm")
                          : std::filesystem::temp_directory_path();
    auto path = base / ("kavrin-data-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// A file of its own made through the driver and filled with `count` records in one transaction.
std::string MadeFile(const std::string& name, std::int64_t count) {
  const auto path = (Folder() / name).string();
  std::filesystem::remove(path);
  Book buffer{};
  rt::DataFile file(reinterpret_cast<char*>(&buffer), sizeof buffer,
                    std::make_unique<rt::SqliteFileDriver>(path, BookLayout()));
  rt::FileCreate(file);
  rt::FileOpen(file, kReadWrite);
  rt::TransactionBegin({&file});
  for (std::int64_t i = 0; i < count; ++i) {
    buffer = MakeBook(i);
    file.Blobs()[0] = "note " + std::to_string(i);
    rt::FileAdd(file);
  }
  rt::TransactionCommit();
  return path;
}

// The file the reads share, made once.
const std::string& Shelf(std::int64_t count) {
  static const std::string path = MadeFile("shelf.db", count);
  return path;
}

// The plain SQLite side: one connection, and a buffer filled as the driver fills it.
class Plain {
 public:
  explicit Plain(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Plain() {
    for (auto* statement : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    statements_.push_back(statement);
    return statement;
  }
  void Execute(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  // Copies the row (rowid, title, author, pages, rating, note) into the buffer and the note.
  void Take(sqlite3_stmt* row) {
    rowid = sqlite3_column_int64(row, 0);
    Text(row, 1, book.TITLE, sizeof book.TITLE);
    Text(row, 2, book.AUTHOR, sizeof book.AUTHOR);
    book.PAGES = sqlite3_column_int(row, 3);
    book.RATING = sqlite3_column_double(row, 4);
    const auto* note = static_cast<const char*>(sqlite3_column_blob(row, 5));
    this->note.assign(note != nullptr ? note : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(row, 5)));
  }

  Book book{};
  std::int64_t rowid = 0;
  std::string note;

 private:
  static void Text(sqlite3_stmt* row, int column, char* field, std::size_t size) {
    const auto* text = sqlite3_column_text(row, column);
    const auto bytes = std::min(size, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    std::memcpy(field, text, bytes);
    std::memset(field + bytes, ' ', size - bytes);
  }

  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// Our side over the shared file.
struct Ours {
  explicit Ours(const std::string& path)
      : file(reinterpret_cast<char*>(&buffer), sizeof buffer,
             std::make_unique<rt::SqliteFileDriver>(path, BookLayout())) {
    rt::FileOpen(file, kReadWrite);
  }
  Book buffer{};
  rt::DataFile file;
};

void BM_FileScan(benchmark::State& state) {
  Ours ours(Shelf(state.range(0)));
  for (auto _ : state) {
    std::int64_t read = 0;
    rt::FileSet(ours.file);
    for (rt::FileNext(ours.file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(ours.file)) {
      ++read;
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainScan(benchmark::State& state) {
  Plain plain(Shelf(state.range(0)));
  auto* scan =
      plain.Prepare("SELECT rowid, Title, Author, Pages, Rating, Note FROM books ORDER BY rowid");
  for (auto _ : state) {
    std::int64_t read = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      plain.Take(scan);
      ++read;
    }
    sqlite3_reset(scan);
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FileScanByKey(benchmark::State& state) {
  Ours ours(Shelf(state.range(0)));
  for (auto _ : state) {
    std::int64_t read = 0;
    rt::FileSet(ours.file.Key(1));
    for (rt::FileNext(ours.file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(ours.file)) {
      ++read;
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainScanByKey(benchmark::State& state) {
  Plain plain(Shelf(state.range(0)));
  auto* scan = plain.Prepare(
      "SELECT rowid, Title, Author, Pages, Rating, Note FROM books ORDER BY Title, rowid");
  for (auto _ : state) {
    std::int64_t read = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      plain.Take(scan);
      ++read;
    }
    sqlite3_reset(scan);
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same random positions for both sides.
std::vector<std::int64_t> RandomRowids(std::int64_t count) {
  std::vector<std::int64_t> rowids(4096);
  std::mt19937_64 random(17);
  for (auto& rowid : rowids) rowid = 1 + static_cast<std::int64_t>(random() % count);
  return rowids;
}

void BM_FileGet(benchmark::State& state) {
  Ours ours(Shelf(state.range(0)));
  const auto rowids = RandomRowids(state.range(0));
  std::vector<std::string> positions;
  for (const auto rowid : rowids) positions.push_back(std::to_string(rowid));
  std::size_t next = 0;
  for (auto _ : state) {
    rt::FileReget(ours.file, positions[next++ % positions.size()]);
    benchmark::DoNotOptimize(ours.buffer);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainGet(benchmark::State& state) {
  Plain plain(Shelf(state.range(0)));
  auto* get =
      plain.Prepare("SELECT rowid, Title, Author, Pages, Rating, Note FROM books WHERE rowid = ?");
  const auto rowids = RandomRowids(state.range(0));
  std::size_t next = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(get, 1, rowids[next++ % rowids.size()]);
    if (sqlite3_step(get) == SQLITE_ROW) plain.Take(get);
    sqlite3_reset(get);
    benchmark::DoNotOptimize(plain.book);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FileAddsFramed(benchmark::State& state) {
  const auto count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    const auto path = MadeFile("adds.db", 0);
    Ours ours(path);
    state.ResumeTiming();
    rt::TransactionBegin({&ours.file});
    for (std::int64_t i = 0; i < count; ++i) {
      ours.buffer = MakeBook(i);
      rt::FileAdd(ours.file);
    }
    rt::TransactionCommit();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlainAddsFramed(benchmark::State& state) {
  const auto count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    const auto path = MadeFile("adds.db", 0);
    Plain plain(path);
    auto* insert = plain.Prepare(
        "INSERT INTO books (Title, Author, Pages, Rating, Note) VALUES (?, ?, ?, ?, ?)");
    state.ResumeTiming();
    plain.Execute("BEGIN IMMEDIATE");
    for (std::int64_t i = 0; i < count; ++i) {
      plain.book = MakeBook(i);
      // The buffer's texts without their blanks, as the driver stores them.
      const auto text = [&](int parameter, const char* field, std::size_t size) {
        std::size_t length = size;
        while (length > 0 && field[length - 1] == ' ') --length;
        sqlite3_bind_text(insert, parameter, field, static_cast<int>(length), SQLITE_TRANSIENT);
      };
      text(1, plain.book.TITLE, sizeof plain.book.TITLE);
      text(2, plain.book.AUTHOR, sizeof plain.book.AUTHOR);
      sqlite3_bind_int(insert, 3, plain.book.PAGES);
      sqlite3_bind_double(insert, 4, plain.book.RATING);
      sqlite3_bind_blob(insert, 5, "", 0, SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    plain.Execute("COMMIT");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

constexpr std::int64_t kRecords = 100000;
BENCHMARK(BM_FileScan)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileScanByKey)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScanByKey)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileGet)->Arg(kRecords);
BENCHMARK(BM_PlainGet)->Arg(kRecords);
BENCHMARK(BM_FileAddsFramed)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAddsFramed)->Arg(kRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunAndPrintRatios(
      argc, argv,
      {
          {"BM_FileScan", "BM_PlainScan", "full scan in record order: ours / plain SQLite"},
          {"BM_FileScanByKey", "BM_PlainScanByKey", "full scan by key: ours / plain SQLite"},
          {"BM_FileGet", "BM_PlainGet", "gets at random positions: ours / plain SQLite"},
          {"BM_FileAddsFramed", "BM_PlainAddsFramed",
           "adds in one transaction: ours / plain SQLite"},
      },
      "records");
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return result;
}
