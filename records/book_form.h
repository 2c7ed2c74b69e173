#pragma once
// The book form: a record form over the books file that inserts, changes or deletes the book in
// the record buffer, as AppRequest asks. Its entries are bound to the buffer's fields; a title is
// required, the pages are a whole number from 0 to kMostPages (empty for 0), a date finished must
// be a real date, and F2 (or the Recall button) brings back the value a field had when a form last
// completed. Escape, like Cancel, leaves the form, asking first when something was typed. A delete
// form shows the book read-only.

#include <cstdint>
#include <memory>
#include <optional>

#include "records/book_file.h"
#include "runtime/display/codes.h"
#include "runtime/gui/prepared_window.h"
#include "window/record_relation.h"
#include "window/toolbar_dispatcher.h"
#include "window/window_controller.h"

// The key that recalls a field's history.
inline constexpr std::int32_t kHistoryKey = rt::KeyF1 + 1;  // F2
// The most pages a book may have.
inline constexpr std::int32_t kMostPages = 100'000;

class BookForm;

// The pages entry's text: a whole number of pages has at most 11 characters.
using PagesText = char[12];

// What the book form's fields held when a form last completed, as their history copies.
struct BookHistory {
  BookHistory();
  BookRecord book;
  PagesText pages;
};

// The state of one call of BookFormProc.
struct BookFormLocals {
  BookFile* books = nullptr;
  BookHistory* history = nullptr;
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<BookForm> controller;
  ToolbarDispatcher toolbar;  // its one use: the recall button and the change path's response
  RecordRelation relation;
  // The pages entry's text, taken into the book's pages when it is a whole number in range.
  PagesText pages = {};
};

class BookForm : public WindowController {
 public:
  explicit BookForm(BookFormLocals& locals) : LINK(&locals) {}

  Verdict Setup() override;
  Verdict Teardown() override;
  void PrepareNewRecord() override;
  void ArmAlerts() override;
  Verdict OnCompleted() override;
  Verdict OnCloseRequest() override;
  Verdict OnControlEvent() override;
  Verdict OnRejected() override;

  BookFormLocals* LINK;

 private:
  void ListHistory();
  void BindFields();
  // Whether what was typed can be saved: the user is told what cannot, and sent back to it.
  bool Checked();
  // The pages typed, when they are a whole number from 0 to kMostPages (empty is 0).
  std::optional<std::int32_t> TypedPages() const;
  // The book's pages into the pages entry (empty for 0).
  void ShowPages();
};

// Runs the form for AppRequest on the book in the record buffer (for a change or a delete, the
// book to work on) and leaves its response in AppResponse. `history` holds the fields' values as
// the last completed form left them; it outlives the form, so a later form offers them again.
void BookFormProc(BookFile& books, BookHistory& history);
