#pragma once
// The list window: the books of the books file, with Insert, Change and Delete buttons that open
// the book form from the list's own event loop, and a Close button. The list is in title order
// until a column heading is clicked: then in that column's order, the other way at a second click,
// each in the user's language's order. The find field above it narrows it as the user types to
// the books whose title or author hold the text, letter case and accents aside; beside it, how
// many books the list shows ("37 of 20,005 books").
// Enter or a double-click on a book opens its Change form, the Delete key its Delete form.
//
// The list is the window's browse and the one target of its toolbar: the toolbar hands it the
// accepted buttons, and after a form has closed it asks the window for a refresh, which counts the
// books again. The list reads only the books it shows, as it paints them (rt::FileRows), so a file
// of many books opens as quickly as a small one.

#include <cstdint>
#include <memory>
#include <string>

#include "records/book_file.h"
#include "records/book_form.h"
#include "runtime/data/file_rows.h"
#include "runtime/gui/prepared_window.h"
#include "window/browse_handler.h"
#include "window/toolbar_dispatcher.h"
#include "window/toolbar_target.h"
#include "window/window_controller.h"

class BookBrowse : public BrowseHandler, public ToolbarTarget {
 public:
  explicit BookBrowse(BookFile& books);

  // BrowseHandler
  std::uint8_t WantsRefresh() override;
  void Release() override;
  void Rebuild(std::uint8_t force) override;
  void ArmKeys() override;
  void AfterEvent() override;
  void SyncBuffer() override;
  void Redraw() override;

  // ToolbarTarget
  void Notify() override;
  void Activate() override;
  std::uint8_t ClaimsToolbar() override;
  void HandleAccepted(std::int32_t* request, WindowController* controller) override;

  // List row `row` as the list shows it: title, author, date finished, genre, '\t' apart.
  std::string RowText(std::int32_t row);
  // The list in the order of column `column` (from 1), or the other way when it is already.
  void SortBy(std::int32_t column);
  // The list in the order of column `column` (from 1), or the other way; a column the file has
  // no key for leaves the order as it is.
  void Order(std::int32_t column, bool backwards);
  std::int32_t OrderColumn() const { return column_; }
  bool OrderBackwards() const { return backwards_; }
  // The list narrowed to the books whose title or author holds `text`; all for an empty one.
  void Find(std::string text);
  // The selected book's position in title order, as SelectBook takes it; empty for none.
  std::string SelectedBook();
  // Selects the book at `position` (in title order) once the list is filled, whatever order the
  // list is in; a position of no book in the list selects the first one.
  void SelectBook(std::string position);

 private:
  // Runs the book form for `request` on the buffer's book.
  void RunForm(std::uint8_t request);
  // Loads the selected row's book into the record buffer; false (the user told) when none is.
  bool LoadSelected();
  std::int32_t SelectedRow() const;
  // The position in the list's order of the book in row `row`; empty when it cannot be read.
  std::string PositionOf(std::int32_t row);
  // Keeps the selected book, to be selected again once the list is arranged anew.
  void KeepSelected();
  // The rows: the books `finding_` lets through, in the order of `column_`.
  void Arrange();

  BookFile& books_;
  BookHistory history_;       // the form's field history, kept while the list is open
  rt::FileRows rows_;         // the books as the list shows them
  std::int32_t column_ = 1;   // the column the list is in the order of (its key's number)
  bool backwards_ = false;    // in that order the other way
  std::string finding_;       // what the find field holds
  std::int32_t count_ = 0;    // the rows the list has
  std::int64_t total_ = 0;    // the books in the file
  std::string keepPosition_;  // in the list's order: the book to select after the next rebuild
  std::int32_t keepRow_ = 0;  // the row to select when that book has gone
  std::uint8_t stale_ = 0;    // the file has changed since it was counted
  std::int32_t unread_ = 0;   // a row the list could not read as it painted; 0 = none
};

class BookListController;

// The state of one call of BookListProc.
struct BookListLocals {
  explicit BookListLocals(BookFile& books) : browse(books) {}

  std::unique_ptr<rt::Window> window;
  std::unique_ptr<BookListController> controller;
  ToolbarDispatcher toolbar;
  BookBrowse browse;
};

class BookListController : public WindowController {
 public:
  BookListController(BookListLocals& locals, BookFile& books) : LINK(&locals), BOOKS(&books) {}

  Verdict Setup() override;
  Verdict Teardown() override;
  Verdict OnCloseRequest() override;
  // The list's keys (Enter and a double-click press Change, Delete presses Delete), its
  // headings (sort) and the find field (narrows).
  Verdict OnControlEvent() override;

  BookListLocals* LINK;
  BookFile* BOOKS;
};

// Runs the list window until it closes; leaves its response in AppResponse.
void BookListProc(BookFile& books);
