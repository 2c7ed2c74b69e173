// Scans over rows that another tool wrote: whatever the rows hold (NULL, whole numbers, reals,
// texts and blobs of any bytes and length, in any column), every scan of the SQLite driver, in
// record order and by each key, one scan or parked before every read, reads each row exactly
// once and in SQLite's own order, and ends.
//
// Input (read with FuzzedDataProvider): up to 24 rows, each a title and a page count, each a
// storage class and its value.

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/before_waiting.h"
#include "runtime/core/error_state.h"
#include "runtime/core/typed_ref.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

#pragma pack(push, 1)
struct Book {
  char TITLE[12];
  std::int32_t PAGES;
};
#pragma pack(pop)

rt::RecordLayout BookLayout() {
  return {
      .table = "books",
      .fields = {{"Title", rt::TypeString, 0, 12}, {"Pages", rt::TypeLong, 12, 4}},
      .keys = {{.name = "ByTitle", .fields = {0}}, {.name = "ByPagesTitle", .fields = {1, 0}}},
  };
}

void BindAny(FuzzedDataProvider& input, sqlite3_stmt* insert, int parameter) {
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      sqlite3_bind_null(insert, parameter);
      return;
    case 1:
      sqlite3_bind_int64(insert, parameter, input.ConsumeIntegral<std::int64_t>());
      return;
    case 2:
      sqlite3_bind_double(insert, parameter, input.ConsumeFloatingPoint<double>());
      return;
    default: {
      const bool blob = input.ConsumeBool();
      const auto bytes = input.ConsumeRandomLengthString(40);
      if (blob) {
        sqlite3_bind_blob(insert, parameter, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_text(insert, parameter, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
      }
    }
  }
}

std::vector<std::string> Rowids(sqlite3* db, const char* sql) {
  std::vector<std::string> rowids;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    rowids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  return rowids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // A file of this process's own: a campaign runs several processes in one folder.
  static const auto path =
      (std::filesystem::temp_directory_path() /
       ("kavrin-data-scan-fuzz-" + std::to_string(std::random_device{}()) + ".db"))
          .string();
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  Require(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  sqlite3_exec(db,
               "CREATE TABLE books (\"rowid\" INTEGER PRIMARY KEY, \"Title\", \"Pages\" INTEGER);"
               "CREATE INDEX \"books.ByTitle\" ON books (\"Title\");"
               "CREATE INDEX \"books.ByPagesTitle\" ON books (\"Pages\", \"Title\");"
               "BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO books (Title, Pages) VALUES (?, ?)", -1, &insert, nullptr);
  const auto rows = input.ConsumeIntegralInRange(0, 24);
  for (int row = 0; row < rows; ++row) {
    BindAny(input, insert, 1);
    BindAny(input, insert, 2);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const std::vector<std::vector<std::string>> orders = {
      Rowids(db, "SELECT rowid FROM books ORDER BY rowid"),
      Rowids(db, "SELECT rowid FROM books ORDER BY Title, rowid"),
      Rowids(db, "SELECT rowid FROM books ORDER BY Pages, Title, rowid"),
  };
  sqlite3_close(db);

  Book buffer{};
  rt::DataFile file(reinterpret_cast<char*>(&buffer), sizeof buffer,
                    std::make_unique<rt::SqliteFileDriver>(path, BookLayout()));
  rt::FileOpen(file, rt::kOpenReadWrite | rt::kOpenDenyNone);
  Require(rt::RuntimeErrorCode() == rt::ErrNone);
  for (std::int32_t key = 0; key <= 2; ++key) {
    for (const bool parked : {false, true}) {
      if (key == 0) {
        rt::FileSet(file);
      } else {
        rt::FileSet(file.Key(key));
      }
      std::vector<std::string> read;
      const auto& expected = orders[static_cast<std::size_t>(key)];
      for (rt::FileNext(file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(file)) {
        read.push_back(rt::FilePosition(file));
        Require(read.size() <= expected.size());  // else the scan reads a row again
        if (parked) rt::BeforeWaiting();
      }
      Require(rt::RuntimeErrorCode() == rt::ErrNoRecord);
      Require(read == expected);
    }
  }
  return 0;
}
