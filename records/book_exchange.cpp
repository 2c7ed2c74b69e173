/*
 * Moves books between rows, BookRecord and CSV text. Export copies each row into a record, turns
 * it into fields and writes a line to a temporary file that is renamed at the end. Import runs
 * ScanBooks twice over one stream: the first pass only counts books and collects refusals for the
 * messages, the second runs inside AddBooks' transaction and writes. Both passes apply the same
 * checks, so the number told at the end, which comes from the first pass, holds as long as the
 * file does not change in between.
 */
#include "records/book_exchange.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "records/book_date.h"
#include "records/book_form.h"
#include "records/csv_rows.h"
#include "records/window_memory.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/transaction.h"
#include "runtime/display/codes.h"
#include "runtime/gui/file_choice.h"
#include "runtime/gui/interaction.h"

namespace {

constexpr const char* kExportCaption = "Export Books";
constexpr const char* kImportCaption = "Import Books";
constexpr const char* kFileKind = "CSV files";
constexpr const char* kFilePattern = "*.csv";
constexpr std::size_t kColumnCount = std::size(kBookColumns);
constexpr std::size_t kLinesTold = 10;  // refused lines a message lists; the rest are counted

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string AllColumns() {
  std::string names;
  for (const char* name : kBookColumns) names += std::string(names.empty() ? "" : ", ") + name;
  return names;
}

// For each field of the heading line, the column it names (an index into kBookColumns); the
// reason when the line names none of them, one twice, or no title.
std::string ReadHeadings(const CsvRecord& headings, std::vector<std::size_t>& columns) {
  if (!headings.fault.empty()) return "its first line cannot be read: " + headings.fault;
  std::vector<bool> named(kColumnCount, false);
  for (const std::string& heading : headings.fields) {
    const auto* found = std::find_if(std::begin(kBookColumns), std::end(kBookColumns),
                                     [&](const char* c) { return Lower(c) == Lower(heading); });
    if (found == std::end(kBookColumns)) {
      return "its first line must name its columns (" + AllColumns() + "), and \"" + heading +
             "\" is none of them";
    }
    const auto column = static_cast<std::size_t>(found - std::begin(kBookColumns));
    // A column named twice would let the later field overwrite the earlier one when ReadBook
    // places the values.
    if (named[column]) return "its first line names the column " + heading + " twice";
    named[column] = true;
    // Headings "Author,Title" give columns {1, 0}: the position is the place in the line, the
    // value the place in kBookColumns.
    columns.push_back(column);
  }
  // BookField values serve as indexes into kBookColumns, here and in ReadBook, so the two orders
  // must agree.
  if (!named[kTitleField]) return "its first line names no Title column";
  return {};
}

std::optional<std::int32_t> PagesOf(const std::string& text) {
  // No pages is stored as 0, and BookFields writes 0 as an empty field, so an exported book reads
  // back the same.
  if (text.empty()) return 0;
  // Six digits at most keep std::stoi in range, so it cannot throw; the digit test refuses signs,
  // spaces and decimals. Leading zeros count too: "0000012" is refused.
  if (text.size() > 6 || !std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return std::nullopt;
  }
  const std::int32_t pages = std::stoi(text);
  if (pages > kMostPages) return std::nullopt;
  return pages;
}

// The book a line holds, or why it holds none.
std::string ReadBook(const CsvRecord& line, const std::vector<std::size_t>& columns,
                     BookRecord& book) {
  if (!line.fault.empty()) return line.fault;
  if (line.fields.size() != columns.size()) {
    return "it has " + std::to_string(line.fields.size()) + " fields where the first line names " +
           std::to_string(columns.size()) + " columns";
  }
  // Columns the heading line does not name stay empty here, and each check below except the
  // title's lets an empty value pass.
  std::vector<std::string> value(kColumnCount);
  // With columns {1, 0} the line's first field lands in value[1], the author, and its second in
  // value[0], the title.
  for (std::size_t i = 0; i < columns.size(); ++i) value[columns[i]] = line.fields[i];

  // The room is the size of the record's field in bytes, so a character of several bytes uses up
  // more than one. A text that fills the field exactly is accepted.
  const auto tooLong = [&](BookField field, std::size_t room) -> std::string {
    if (value[field].size() <= room) return {};
    return "the " + Lower(kBookColumns[field]) + " is longer than " + std::to_string(room) +
           " bytes";
  };
  if (value[kTitleField].empty()) return "the title is empty";
  for (const std::string& reason :
       {tooLong(kTitleField, sizeof book.TITLE), tooLong(kAuthorField, sizeof book.AUTHOR),
        tooLong(kNoteField, sizeof book.NOTE)}) {
    if (!reason.empty()) return reason;
  }
  const std::optional<std::int32_t> pages = PagesOf(value[kPagesField]);
  if (!pages) {
    return "the pages, \"" + value[kPagesField] + "\", are no whole number from 0 to " +
           std::to_string(kMostPages);
  }
  const std::string& finished = value[kFinishedField];
  if (!finished.empty() && !IsCalendarDate(finished)) {
    return "\"" + finished + "\" is not a date written YYYY-MM-DD";
  }
  const std::string& genre = value[kGenreField];
  // The genre must match exactly, letter case included, unlike the headings.
  if (!genre.empty() &&
      std::find(std::begin(kGenres), std::end(kGenres), genre) == std::end(kGenres)) {
    std::string genres;
    for (std::string_view g : kGenres) genres += (genres.empty() ? "" : ", ") + std::string(g);
    return "\"" + genre + "\" is not one of the genres (" + genres + ")";
  }
  // The record is touched only after the last check, so a refused line leaves the caller's book as
  // it was.
  BlankBook(book);
  SetField(book.TITLE, value[kTitleField]);
  SetField(book.AUTHOR, value[kAuthorField]);
  book.PAGES = *pages;
  SetField(book.FINISHED, finished);
  SetField(book.GENRE, genre);
  SetField(book.NOTE, value[kNoteField]);
  return {};
}

std::string NameOf(const std::filesystem::path& path) {
  // u8string gives UTF-8 on each platform, where path::string() would give the platform's own
  // narrow encoding.
  const std::u8string name = path.filename().u8string();
  return {name.begin(), name.end()};
}

// The next file dialog opens in the folder of the file chosen now.
void KeepFolderOf(const std::filesystem::path& file) {
  const std::u8string folder = file.parent_path().u8string();
  RememberFolder({folder.begin(), folder.end()});
}

void Tell(const std::string& text, const std::string& caption) {
  rt::ShowMessageBox(text, caption, rt::IconExclamation, rt::ButtonOk, rt::ButtonOk);
}

std::string Books(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " book" : " books");
}

// The refused lines, as many as a message can show.
std::string RefusedList(const std::vector<RefusedLine>& refused) {
  std::string list;
  for (std::size_t i = 0; i < refused.size() && i < kLinesTold; ++i) {
    // The full stop is added here, so reasons are worded without one.
    list += "\nLine " + std::to_string(refused[i].line) + ": " + refused[i].reason + ".";
  }
  // With 13 refused lines, ten are listed and the last line reads "... and 3 more."
  if (refused.size() > kLinesTold) {
    list += "\n... and " + std::to_string(refused.size() - kLinesTold) + " more.";
  }
  return list;
}

// Why the last file operation failed, in the driver's own words where it has them.
std::string FailureText() {
  if (rt::RuntimeErrorCode() != rt::ErrDriver) return rt::RuntimeErrorText();
  return rt::FileErrorText() + ", code " + rt::FileErrorCode();
}

}  // namespace

std::vector<std::string> BookFields(const BookRecord& book) {
  return {FieldText(book.TITLE),
          FieldText(book.AUTHOR),
          book.PAGES == 0 ? std::string() : std::to_string(book.PAGES),
          FieldText(book.FINISHED),
          FieldText(book.GENRE),
          FieldText(book.NOTE)};
}

bool WriteBooks(rt::FileRows& rows, std::ostream& out) {
  out << CsvLine({std::begin(kBookColumns), std::end(kBookColumns)});
  const std::int32_t count = rows.Count();
  // A failed count shows only in the runtime's error state; without this test it could pass for a
  // short or empty list.
  if (rt::RuntimeErrorCode() != rt::ErrNone) return false;
  for (std::int32_t row = 1; row <= count && out; ++row) {
    const rt::PlacedRecord* placed = rows.Row(row);
    if (placed == nullptr) return false;
    BookRecord book;
    // Row data shorter than the record leaves the remaining fields blank, and the std::min below
    // keeps longer data from running past the record.
    BlankBook(book);
    const std::string& data = placed->record.data;
    std::memcpy(&book, data.data(), std::min(data.size(), sizeof book));
    out << CsvLine(BookFields(book));
  }
  return static_cast<bool>(out);
}

std::optional<std::string> AddBooks(BookFile& books, std::istream& in) {
  rt::TransactionBegin({&books.file});
  // When the transaction did not begin there is nothing to roll back.
  if (rt::RuntimeErrorCode() != rt::ErrNone) return FailureText();
  std::optional<std::string> failure;
  // The scan's own result is dropped, as ImportBooks has told the faults and refusals from its
  // first pass.
  ScanBooks(in, [&](const BookRecord& book) {
    // The callback cannot stop the scan, so after a failed write the remaining books are read but
    // skipped, which also keeps the first failure's text.
    if (failure) return;
    // FileAdd takes no record argument: it writes the file's record buffer, so the book has to be
    // copied there first.
    std::memcpy(&books.record, &book, sizeof book);
    rt::FileAdd(books.file);
    if (rt::RuntimeErrorCode() != rt::ErrNone) failure = FailureText();
  });
  if (failure) {
    rt::TransactionRollback();
    return failure;
  }
  rt::TransactionCommit();
  // The commit can fail as well, and only after it succeeded are the books reported as added.
  if (rt::RuntimeErrorCode() != rt::ErrNone) return FailureText();
  return std::nullopt;
}

BookScan ScanBooks(std::istream& in, const std::function<void(const BookRecord&)>& take) {
  BookScan scan;
  CsvReader reader(in);
  CsvRecord line;
  if (!reader.Next(line)) {
    scan.fault = "it is empty";
    return scan;
  }
  std::vector<std::size_t> columns;
  scan.fault = ReadHeadings(line, columns);
  // A bad heading line ends the scan before any book is taken, since no field could be placed
  // without the columns.
  if (!scan.fault.empty()) return scan;
  BookRecord book;
  while (reader.Next(line)) {
    if (std::string reason = ReadBook(line, columns, book); !reason.empty()) {
      scan.refused.push_back({line.line, std::move(reason)});
      continue;
    }
    ++scan.books;
    // Calling an empty std::function would throw, and the counting pass hands over an empty one.
    if (take) take(book);
  }
  // bad() tells a read error from the normal end of the file. Books before the error have been
  // counted and handed over by then, so callers test the fault before the count.
  if (in.bad()) scan.fault = "it could not be read to its end";
  return scan;
}

std::filesystem::path PathOf(const std::string& utf8) {
  // The u8string makes the path constructor read the bytes as UTF-8; a plain std::string would be
  // taken in the platform's narrow encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void ExportBooks(rt::FileRows& rows) {
  const std::string chosen = rt::ChooseFileToSave(kExportCaption, kFileKind, kFilePattern,
                                                  "books.csv", RememberedFolder());
  if (chosen.empty()) return;
  const std::filesystem::path path = PathOf(chosen);
  KeepFolderOf(path);
  // Written beside the chosen file and renamed over it once whole: a failed export leaves an
  // earlier file as it was.
  std::filesystem::path partial = path;
  // += appends to the name without a separator: books.csv becomes books.csv.part in the same
  // folder.
  partial += ".part";
  rt::SetCursor(rt::CursorWait);
  bool written = false;
  std::string reason = "it could not be made";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out) {
      written = WriteBooks(rows, out);
      // Closing flushes what is still buffered, so a write error may appear only now; the stream
      // is therefore tested once more before the file counts as written.
      out.close();
      written = written && !out.fail();
      reason = rt::RuntimeErrorCode() != rt::ErrNone
                   ? "the books could not be read (" + rt::RuntimeErrorText() + ")"
                   : "there is no room for it";
    }
  }
  std::error_code error;
  if (written) {
    std::filesystem::rename(partial, path, error);
    if (error) reason = error.message();
    written = !error;
  }
  // The error_code overload keeps a failed removal from throwing. It overwrites the rename's
  // error, whose message is already in reason.
  if (!written) std::filesystem::remove(partial, error);
  rt::SetCursor();
  if (!written) {
    Tell("The list could not be written to " + NameOf(path) + ": " + reason + ".", kExportCaption);
    return;
  }
  rt::ShowMessageBox(Books(rows.Count()) + " written to " + NameOf(path) + ".", kExportCaption, "",
                     rt::ButtonOk, rt::ButtonOk);
}

bool ImportBooks(BookFile& books) {
  const std::string chosen =
      rt::ChooseFileToOpen(kImportCaption, kFileKind, kFilePattern, RememberedFolder());
  if (chosen.empty()) return false;
  const std::filesystem::path path = PathOf(chosen);
  KeepFolderOf(path);
  const std::string name = NameOf(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Tell(name + " could not be opened.", kImportCaption);
    return false;
  }
  rt::SetCursor(rt::CursorWait);
  // The empty callback makes this pass a dry run: nothing is added until the user has seen the
  // refusals.
  const BookScan scan = ScanBooks(in, {});
  rt::SetCursor();
  if (!scan.fault.empty()) {
    Tell(name + " cannot be imported: " + scan.fault + ".", kImportCaption);
    return false;
  }
  if (scan.books == 0) {
    Tell("No line of " + name + " can be imported:" + RefusedList(scan.refused), kImportCaption);
    return false;
  }
  if (!scan.refused.empty()) {
    const std::string text =
        std::to_string(scan.refused.size()) + " of the " +
        std::to_string(scan.books + static_cast<std::int64_t>(scan.refused.size())) + " lines of " +
        name + " cannot be imported:" + RefusedList(scan.refused) + "\n\n" +
        (scan.books == 1 ? std::string("Import the other book?")
                         : "Import the other " + Books(scan.books) + "?");
    // Yes by default: the user chose the file to import it.
    if (rt::ShowMessageBox(text, kImportCaption, rt::IconQuestion, rt::ButtonYes | rt::ButtonNo,
                           rt::ButtonYes) != rt::ButtonYes) {
      return false;
    }
  }
  // The books file is opened only once there is something to add and the user has agreed; this use
  // is tracked without saving a position state.
  if (books.controller.EnsureOpen(UseNoPositionSave) != VerdictGo) return false;
  // The first pass ran to the end and can leave the stream's fail state set, with which seekg
  // would not move; clearing must come first, or the second pass would find nothing to read.
  in.clear();
  in.seekg(0);
  rt::SetCursor(rt::CursorWait);
  const std::optional<std::string> failure = AddBooks(books, in);
  rt::SetCursor();
  if (failure) {
    Tell("Nothing was imported: the books file could not be written (" + *failure + ").",
         kImportCaption);
    return false;
  }
  rt::ShowMessageBox(Books(scan.books) + " imported from " + name + ".", kImportCaption, "",
                     rt::ButtonOk, rt::ButtonOk);
  return true;
}
