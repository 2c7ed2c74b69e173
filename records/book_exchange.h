#pragma once
// The reading list exchanged with other programs as comma-separated values (csv_rows.h): a
// heading line naming the columns, then a book a line.
//
// Export writes the list as it is shown (found and sorted), a book at a time as the list reads
// it, into a file beside the chosen one that takes its name once it is whole. Import appends the
// books of a file, its columns found by their headings in any order and letter case (a missing
// column leaves the books' field empty); a line that cannot be a book is refused with its line
// number and why, and the user is asked before the others are added. The books are added in one
// transaction: a write that fails adds none of them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "records/book_file.h"
#include "runtime/data/file_rows.h"

// The columns as export writes them and import reads them.
inline constexpr const char* kBookColumns[] = {"Title",    "Author", "Pages",
                                               "Finished", "Genre",  "Note"};

// A book's fields in the order of kBookColumns: pages empty for none.
std::vector<std::string> BookFields(const BookRecord& book);

// Writes the heading line and every row of `rows`; false when a row cannot be read (the runtime's
// error state says why) or the stream fails.
bool WriteBooks(rt::FileRows& rows, std::ostream& out);

struct RefusedLine {
  std::int64_t line = 0;
  std::string reason;
};

struct BookScan {
  std::string fault;       // why the file is no list of books at all; empty when it is
  std::int64_t books = 0;  // the lines that are books
  std::vector<RefusedLine> refused;
};

// Reads `in` as a list of books, handing each book to `take` (may be empty).
BookScan ScanBooks(std::istream& in, const std::function<void(const BookRecord&)>& take);

// Adds the books of `in` to the open books file in one transaction; when a write fails, none of
// them, and the answer says why.
std::optional<std::string> AddBooks(BookFile& books, std::istream& in);

// The file dialogs' paths are UTF-8.
std::filesystem::path PathOf(const std::string& utf8);

// What the list window's Export and Import buttons do; the list is exported as `rows` show it.
// ImportBooks answers true when books were added.
void ExportBooks(rt::FileRows& rows);
bool ImportBooks(BookFile& books);
