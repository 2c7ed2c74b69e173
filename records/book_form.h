#pragma once
// The book form: a record form over the books file that inserts, changes or deletes the book in
// the record buffer, as AppRequest asks. Its entries are bound to the buffer's fields; a title is
// required, a date finished must be a real date, and F2 (or the Recall button) brings back the
// value a field had when a form last completed.

#include <memory>

#include "records/book_file.h"
#include "runtime/display/codes.h"
#include "runtime/gui/prepared_window.h"
#include "window/record_relation.h"
#include "window/toolbar_dispatcher.h"
#include "window/window_controller.h"

// The key that recalls a field's history.
inline constexpr std::int32_t kHistoryKey = rt::KeyF1 + 1;  // F2

class BookForm;

// The state of one call of BookFormProc.
struct BookFormLocals {
  BookFile* books = nullptr;
  BookRecord* history = nullptr;  // the fields' history copies
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<BookForm> controller;
  ToolbarDispatcher toolbar;  // its one use: the recall button and the change path's response
  RecordRelation relation;
};

class BookForm : public WindowController {
 public:
  explicit BookForm(BookFormLocals& locals) : LINK(&locals) {}

  Verdict Setup() override;
  Verdict Teardown() override;
  void PrepareNewRecord() override;
  Verdict OnCompleted() override;

  BookFormLocals* LINK;

 private:
  void ListHistory();
  void BindFields();
};

// Runs the form for AppRequest on the book in the record buffer (for a change or a delete, the
// book to work on) and leaves its response in AppResponse. `history` holds the fields' values as
// the last completed form left them; it outlives the form, so a later form offers them again.
void BookFormProc(BookFile& books, BookRecord& history);
