#pragma once
// The records program's windows on the headless display, over a books file kept by the in-memory
// driver or by the SQLite driver in a temporary folder, with the program's reporter started.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_module.h"
#include "records/book_file.h"
#include "records/book_list.h"
#include "records/records_catalogue.h"
#include "records/records_windows.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/memory/in_memory_file_driver.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/window_calls.h"
#include "tests/support/config_folder.h"
#include "tests/support/temp_folder.h"
#include "window/program_globals.h"

namespace records_test {

struct Book {
  std::string title;
  std::string author;
  std::int32_t pages = 0;
  std::string finished;
  std::string genre;
  std::string note;
  friend bool operator==(const Book&, const Book&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Book& b) {
  return out << "{" << b.title << " | " << b.author << " | " << b.pages << " | " << b.finished
             << " | " << b.genre << " | " << b.note << "}";
}

inline Book Decode(const BookRecord& r) {
  return {FieldText(r.TITLE),    FieldText(r.AUTHOR), r.PAGES,
          FieldText(r.FINISHED), FieldText(r.GENRE),  FieldText(r.NOTE)};
}

inline void Encode(const Book& b, BookRecord& r) {
  SetField(r.TITLE, b.title);
  SetField(r.AUTHOR, b.author);
  r.PAGES = b.pages;
  SetField(r.FINISHED, b.finished);
  SetField(r.GENRE, b.genre);
  SetField(r.NOTE, b.note);
}

enum class Storage { Memory, Sqlite };

inline void PrintTo(Storage storage, std::ostream* out) {
  *out << (storage == Storage::Memory ? "memory" : "sqlite");
}

class RecordsTest : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    auto driver = std::make_unique<rt::display::HeadlessDisplay>();
    display = driver.get();
    rt::display::UseDisplay(std::move(driver));
    for (auto& definition : RecordsWindows()) rt::AddWindowDefinition(definition);
    ClearThreadGlobals();
    AppErrors.emplace();
    AppErrors->Start();
    LoadRecordsCatalogue(*AppErrors);
    FileUseLog.ERRS = &*AppErrors;
    books = std::make_unique<BookFile>(MakeDriver(), "books", *AppErrors);
  }
  void TearDown() override {
    // Every snapshot the forms took was restored or discarded.
    EXPECT_EQ(rt::QueueCount(*books->controller.BUFFERSAVES), 0);
    books.reset();
    FileUseLog.ERRS = nullptr;
    FileModuleRoutine(1);
    AppErrors->Stop();
  }

  // Neither driver's file exists before the test: the program's first use makes it.
  std::unique_ptr<rt::FileDriver> MakeDriver() {
    if (GetParam() == Storage::Sqlite) {
      return std::make_unique<rt::SqliteFileDriver>(folder.Name("books.sqlite"), BookLayout());
    }
    auto driver = std::make_unique<rt::InMemoryFileDriver>(
        rt::InMemoryFileDriver::Layout{.keys = static_cast<std::int32_t>(BookLayout().keys.size()),
                                       .exists = false,
                                       .record = BookLayout()});
    memory = driver.get();
    return driver;
  }

  // Another connection to the books file, as another program opens it.
  std::unique_ptr<rt::FileDriver> OtherConnection() {
    if (GetParam() == Storage::Sqlite) {
      return std::make_unique<rt::SqliteFileDriver>(folder.Name("books.sqlite"), BookLayout());
    }
    return memory->OtherConnection();
  }

  // Adds books to the file as an earlier run would have left them.
  void Seed(const std::vector<Book>& seeded) {
    ASSERT_EQ(books->controller.EnsureOpen(UseNoTracking), VerdictGo);
    for (const Book& b : seeded) {
      Encode(b, books->record);
      rt::FileAdd(books->file);
      ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
    }
  }

  // Every book in the file, in record order.
  std::vector<Book> Stored() {
    std::vector<Book> stored;
    rt::FileSet(books->file);
    for (rt::FileNext(books->file); rt::RuntimeErrorCode() == rt::ErrNone;
         rt::FileNext(books->file)) {
      stored.push_back(Decode(books->record));
    }
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
    return stored;
  }

  // The number of rows the list showed, each time it was filled.
  std::vector<int> ListFillings() const {
    std::vector<int> counts;
    const std::string prefix = "rows " + std::to_string(kBookList) + " ";
    for (const auto& line : display->Log()) {
      if (line.rfind(prefix, 0) == 0) counts.push_back(std::stoi(line.substr(prefix.size())));
    }
    return counts;
  }
  std::vector<std::string> BoxCaptions() const {
    std::vector<std::string> captions;
    for (const auto& box : display->MessageBoxes()) captions.push_back(box.caption);
    return captions;
  }

  TempFolder folder;
  ScopedConfigFolder config{folder.path() / "config"};  // the program's profile goes there
  rt::display::HeadlessDisplay* display = nullptr;
  rt::InMemoryFileDriver* memory = nullptr;  // the in-memory driver, when it is the one
  std::unique_ptr<BookFile> books;
};

}  // namespace records_test
