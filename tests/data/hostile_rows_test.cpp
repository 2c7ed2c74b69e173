// Rows that another tool wrote and that a record buffer cannot hold exactly: each is read once, in
// its order, however the reading goes (one scan, parked before every read as the program does
// before it waits, re-got at every record), and nothing the reads or unchanged writes do alters
// what the file holds. Every scan has a read limit, so a regression fails instead of hanging.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/before_waiting.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/file_rows.h"
#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/data/record_position.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "tests/support/driver_cases.h"

namespace {

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;

#pragma pack(push, 1)
struct Book {
  char TITLE[40];
  std::int32_t PAGES;
};
#pragma pack(pop)

rt::RecordLayout BookLayout() {
  return {
      .table = "books",
      .fields = {{"Title", rt::TypeString, 0, 40}, {"Pages", rt::TypeLong, 40, 4}},
      .keys = {{.name = "ByTitle", .fields = {0}}, {.name = "ByPagesTitle", .fields = {1, 0}}},
      .blobs = {"Note"},
  };
}

struct HostileRow {
  const char* what;
  // SQL literals, as another tool writes them.
  std::string title;
  std::string pages;
  // Whether the buffer shows each field cut.
  bool titleCut = false;
  bool pagesCut = false;
};

std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

const std::vector<HostileRow>& HostileRows() {
  static const std::vector<HostileRow> rows = {
      {"a title that fits", Quote("Dune"), "412"},
      {"a 41-byte title", Quote(std::string(41, 'A')), "1", true},
      {"a longer title with the same first 40 bytes", Quote(std::string(40, 'A') + "BBBB"), "1",
       true},
      {"a title of the field's size, equal to the cut copies", Quote(std::string(40, 'A')), "1"},
      {"a trailing blank", Quote("Dune "), "412", true},
      {"only blanks", Quote("   "), "7", true},
      {"an empty title", Quote(""), "7"},
      {"a NULL title", "NULL", "7"},
      {"a second NULL title", "NULL", "NULL"},
      {"a BLOB title", "x'00FF41'", "2", true},
      {"a REAL in the title column", "2.5", "2", true},
      {"a whole number in the title column", "42", "2", true},
      {"a UTF-8 title cut inside a letter", Quote([] {
         std::string letters;
         for (int i = 0; i < 21; ++i) letters += "\xC4\x8D";
         return letters;
       }()),
       "3", true},
      {"a text in the number column", Quote("Dune"), Quote("many"), false, true},
      {"a page count beyond the field", Quote("Dune"), "4294967296", false, true},
      {"NULL pages", Quote("Dune"), "NULL"},
      {"a copy of the first row", Quote("Dune"), "412"},
  };
  return rows;
}

// The other tool: the sqlite3 library used directly.
class OtherTool {
 public:
  explicit OtherTool(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
  }
  ~OtherTool() { sqlite3_close(db_); }
  void Run(const std::string& sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    sqlite3_free(message);
  }
  sqlite3* Handle() const { return db_; }
  // Column 0 of every row, as text.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

using Positions = std::vector<std::string>;

struct Reader {
  const char* how;
  // Called after every record read; may move the file elsewhere as long as the next read goes on.
  std::function<void(rt::DataFile& file, rt::FileKey* key)> between;
};

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"one scan", [](rt::DataFile&, rt::FileKey*) {}},
      {"parked before every read", [](rt::DataFile&, rt::FileKey*) { rt::BeforeWaiting(); }},
      {"re-got at every record",
       [](rt::DataFile& file, rt::FileKey* key) {
         if (key == nullptr) {
           rt::FileReget(file, rt::FilePosition(file));
         } else {
           rt::FileReget(*key, rt::FilePosition(*key));
         }
         ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
       }},
      {"put back unchanged at every record",
       [](rt::DataFile& file, rt::FileKey*) {
         rt::FilePut(file);
         ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
       }},
  };
  return readers;
}

// The record-order positions of every record, read from the start in `key`'s order (null:
// record order); stops after `limit` reads.
Positions ReadAll(rt::DataFile& file, rt::FileKey* key, const Reader& reader, std::size_t limit) {
  Positions read;
  if (key == nullptr) {
    rt::FileSet(file);
  } else {
    rt::FileSet(*key);
  }
  for (rt::FileNext(file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(file)) {
    read.push_back(rt::FilePosition(file));
    if (read.size() > limit) {
      ADD_FAILURE() << reader.how << ": the scan does not end";
      break;
    }
    reader.between(file, key);
  }
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << reader.how;
  return read;
}

// The record-order positions of every record as a list reads them by row number in `key`'s order
// (null: record order), in blocks of 3: a middle row first (found by skimming the key), then every
// row from the last back to the first, and each row's number found again from its position.
Positions Listed(rt::DataFile& file, rt::FileKey* key) {
  rt::FileRows rows = key == nullptr ? rt::FileRows(file, 3) : rt::FileRows(*key, 3);
  const std::int32_t count = rows.Count();
  Positions listed(static_cast<std::size_t>(count));
  const auto take = [&](std::int32_t row) {
    const rt::PlacedRecord* record = rows.Row(row);
    if (record == nullptr) return ADD_FAILURE() << "row " << row << " is not read";
    const auto rowid = rt::PositionRecord(key == nullptr ? 0 : key->Number(), record->position);
    listed[static_cast<std::size_t>(row - 1)] = rowid ? std::to_string(*rowid) : "?";
    EXPECT_EQ(rows.RowOf(record->position), row) << "the row of " << record->position;
  };
  if (count > 0) take(count / 2 + 1);
  for (std::int32_t row = count; row >= 1; --row) take(row);
  return listed;
}

// The positions with the names of the rows they were written as, so that a failure says which
// row went wrong.
std::string Describe(const Positions& positions) {
  const auto& rows = HostileRows();
  std::string text;
  for (const auto& position : positions) {
    const auto index = std::stoul(position) - 1;
    text += "\n  " + position + " " + (index < rows.size() ? rows[index].what : "?");
  }
  return text;
}

// The rows written by the other tool into a table of its own making, with no type for the title
// (so it keeps reals and whole numbers), and the program's file over it.
class HostileRowsInSqlite : public ::testing::Test {
 protected:
  HostileRowsInSqlite() {
    tool.Run(
        "CREATE TABLE books (\"rowid\" INTEGER PRIMARY KEY, \"Title\", \"Pages\" INTEGER, "
        "\"Note\" BLOB);"
        "CREATE INDEX \"books.ByTitle\" ON books (\"Title\");"
        "CREATE INDEX \"books.ByPagesTitle\" ON books (\"Pages\", \"Title\");");
    for (const auto& row : HostileRows()) {
      tool.Run("INSERT INTO books (\"Title\", \"Pages\", \"Note\") VALUES (" + row.title + ", " +
               row.pages + ", x'6E6F7465')");
    }
    rt::FileOpen(file, kReadWrite);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  }
  // Every row's values as SQLite quotes them, in record order.
  std::vector<std::string> Contents() {
    return tool.Column(
        "SELECT quote(rowid) || ' ' || quote(Title) || ' ' || quote(Pages) || ' ' || quote(Note) "
        "FROM books ORDER BY rowid");
  }

  driver_cases::ScratchFolder folder;
  std::string path = folder.Path("books.db").string();
  OtherTool tool{path};
  Book buffer{};
  rt::DataFile file{reinterpret_cast<char*>(&buffer), sizeof buffer,
                    std::make_unique<rt::SqliteFileDriver>(path, BookLayout())};
};

TEST_F(HostileRowsInSqlite, EachIsReadOnceInItsOrder) {
  const auto before = Contents();
  struct Order {
    const char* name;
    rt::FileKey* key;
    std::string sql;  // the same order, asked of SQLite itself
  };
  const Order orders[] = {
      {"record order", nullptr, "SELECT rowid FROM books ORDER BY rowid"},
      {"by title", &file.Key(1), "SELECT rowid FROM books ORDER BY Title, rowid"},
      {"by pages and title", &file.Key(2), "SELECT rowid FROM books ORDER BY Pages, Title, rowid"},
  };
  for (const auto& order : orders) {
    const auto expected = tool.Column(order.sql);
    ASSERT_EQ(expected.size(), HostileRows().size());
    for (const auto& reader : Readers()) {
      const auto read = ReadAll(file, order.key, reader, expected.size() + 2);
      EXPECT_EQ(read, expected) << order.name << ", " << reader.how << ": read" << Describe(read)
                                << "\nexpected" << Describe(expected);
    }
    const auto listed = Listed(file, order.key);
    EXPECT_EQ(listed, expected) << order.name << ", listed: read" << Describe(listed)
                                << "\nexpected" << Describe(expected);
  }
  EXPECT_EQ(Contents(), before) << "reading and unchanged writes leave every value as stored";
}

TEST_F(HostileRowsInSqlite, TheFieldsShownCutAreMarkedAndAChangeWritesOnlyTheChangedField) {
  const auto& rows = HostileRows();
  const auto column = [&](const char* name) {
    return tool.Column(std::string("SELECT quote(") + name + ") FROM books ORDER BY rowid");
  };
  const auto titles = column("Title");
  const auto notes = column("Note");
  rt::FileSet(file);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rt::FileNext(file);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
    EXPECT_EQ(rt::FileFieldCut(file, 0), rows[i].titleCut) << rows[i].what << ", in a scan";
    EXPECT_EQ(rt::FileFieldCut(file, 1), rows[i].pagesCut) << rows[i].what << ", in a scan";
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rt::FileReget(file, std::to_string(i + 1));
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
    EXPECT_EQ(rt::FileFieldCut(file, 0), rows[i].titleCut) << rows[i].what;
    EXPECT_EQ(rt::FileFieldCut(file, 1), rows[i].pagesCut) << rows[i].what;
    buffer.PAGES = 999;
    rt::FilePut(file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rows[i].what << ": " << rt::FileErrorText();
    EXPECT_FALSE(rt::FileFieldCut(file, 1)) << rows[i].what << ": the pages as written";
    // Only the pages are written; the title stays as the other tool stored it.
    EXPECT_EQ(column("Title")[i], titles[i]) << rows[i].what;
    EXPECT_EQ(column("Pages")[i], "999") << rows[i].what;
    EXPECT_EQ(column("Note")[i], notes[i]) << rows[i].what;
  }
  EXPECT_EQ(rt::FileFieldCut(file, 7), false) << "no such field";
}

// The in-memory driver holds what a record's bytes can: titles that fill the field, trailing
// blanks and equal bytes of records that differ elsewhere.
TEST(HostileRows, EachIsReadOnceInItsOrderInMemory) {
  auto layout = BookLayout();
  auto driver = std::make_unique<rt::InMemoryFileDriver>(
      rt::InMemoryFileDriver::Layout{.keys = 2, .blobs = 1, .record = layout});
  const auto seed = [&](const std::string& title, std::int32_t pages) {
    Book book;
    std::memset(&book, ' ', sizeof book);
    std::memcpy(book.TITLE, title.data(), std::min(title.size(), sizeof book.TITLE));
    book.PAGES = pages;
    return driver->Seed({.data = std::string(reinterpret_cast<const char*>(&book), sizeof book)});
  };
  const std::vector<std::pair<std::string, std::int32_t>> rows = {
      {"Dune", 412}, {std::string(40, 'A'), 1},   {"Dune ", 412},
      {"   ", 7},    {std::string(40, 'A'), 1},   {"", 7},
      {"Dune", 412}, {std::string("D\0u", 3), 2},
  };
  for (const auto& [title, pages] : rows) seed(title, pages);
  Book buffer{};
  rt::DataFile file(reinterpret_cast<char*>(&buffer), sizeof buffer, std::move(driver));
  rt::FileOpen(file, kReadWrite);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);

  // Each record once, and in the order of its key's values (records with equal values in record
  // order).
  const auto title = [](const std::string& bytes) {
    return bytes.substr(0, bytes.find_last_not_of(' ') + 1);
  };
  struct Order {
    const char* name;
    rt::FileKey* key;
    std::function<bool(std::size_t, std::size_t)> before;  // over indexes into rows
  };
  const Order orders[] = {
      {"record order", nullptr, [](std::size_t a, std::size_t b) { return a < b; }},
      {"by title", &file.Key(1),
       [&](std::size_t a, std::size_t b) {
         const auto ta = title(rows[a].first), tb = title(rows[b].first);
         return ta != tb ? ta < tb : a < b;
       }},
      {"by pages and title", &file.Key(2),
       [&](std::size_t a, std::size_t b) {
         if (rows[a].second != rows[b].second) return rows[a].second < rows[b].second;
         const auto ta = title(rows[a].first), tb = title(rows[b].first);
         return ta != tb ? ta < tb : a < b;
       }},
  };
  for (const auto& order : orders) {
    std::vector<std::size_t> indexes(rows.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
    std::sort(indexes.begin(), indexes.end(), order.before);
    Positions expected;
    for (const auto i : indexes) expected.push_back(std::to_string(i + 1));
    for (const auto& reader : Readers()) {
      EXPECT_EQ(ReadAll(file, order.key, reader, rows.size() + 2), expected)
          << order.name << ", " << reader.how;
    }
    EXPECT_EQ(Listed(file, order.key), expected) << order.name << ", listed";
  }
}

// A file whose index orders titles by a language's collation: another tool reads every row and
// orders by any column itself, but knows no such collation, so what would use or change the index
// fails there; a program of another language finds the index made by another order and builds it
// anew.
TEST(CollatedIndex, AnotherToolReadsItAndAnotherLanguageRebuildsIt) {
  driver_cases::ScratchFolder folder;
  const auto path = folder.Path("books.db").string();
  auto layout = BookLayout();
  layout.keys[0].collated = true;
  {
    rt::SqliteFileDriver driver(path, layout, false, rt::MakeCollation("hr_HR"));
    ASSERT_EQ(driver.Create().code, rt::ErrNone);
    ASSERT_EQ(driver.Open(kReadWrite).code, rt::ErrNone);
    for (const char* title : {"Zagreb", "Čakovec", "Cavtat"}) {
      rt::StoredRecord record{.data = std::string(sizeof(Book), ' '), .blobs = {""}};
      record.data.replace(0, std::strlen(title), title);
      ASSERT_EQ(driver.Add(record).code, rt::ErrNone);
    }
  }
  {
    OtherTool tool(path);
    EXPECT_EQ(tool.Column("SELECT Title FROM books ORDER BY rowid"),
              (std::vector<std::string>{"Zagreb", "Čakovec", "Cavtat"}));
    EXPECT_EQ(tool.Column("SELECT count(*) FROM books WHERE Pages IS NOT NULL"),
              (std::vector<std::string>{"3"}));
    char* message = nullptr;
    EXPECT_NE(sqlite3_exec(tool.Handle(), "INSERT INTO books (Title) VALUES ('Split')", nullptr,
                           nullptr, &message),
              SQLITE_OK);
    EXPECT_NE(std::string(message ? message : "").find("no such collation sequence"),
              std::string::npos);
    sqlite3_free(message);
  }
  rt::SqliteFileDriver english(path, layout, false, rt::MakeCollation("en_US"));
  EXPECT_EQ(english.Open(kReadWrite).code, rt::ErrInvalidKey);
  EXPECT_EQ(english.Build().code, rt::ErrNone);
  ASSERT_EQ(english.Open(kReadWrite).code, rt::ErrNone);
  std::vector<rt::PlacedRecord> records;
  ASSERT_EQ(english.ReadRange(1, {}, false, 9, {}, records).code, rt::ErrNone);
  std::vector<std::string> titles;
  for (const auto& r : records) {
    const std::string title = r.record.data.substr(0, sizeof Book::TITLE);
    titles.push_back(title.substr(0, title.find_last_not_of(' ') + 1));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Čakovec", "Cavtat", "Zagreb"}));
}

}  // namespace
