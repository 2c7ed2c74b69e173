#include "records/book_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "errors/catalogue_ids.h"
#include "records/book_count.h"
#include "records/book_exchange.h"
#include "records/book_form.h"
#include "records/records_catalogue.h"
#include "records/records_windows.h"
#include "records/window_memory.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/display/codes.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/list_columns.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/program_globals.h"
#include "window/requests.h"
#include "window/window_procedure.h"

namespace {

constexpr const char* kProcedure = "BookList";
constexpr std::int32_t kBrowseTarget = 1;          // the toolbar's id of the list
constexpr std::string_view kListSection = "List";  // the list window's section of the profile

std::string ListedAs(const BookRecord& book) {
  return FieldText(book.TITLE) + '\t' + FieldText(book.AUTHOR) + '\t' + FieldText(book.FINISHED) +
         '\t' + FieldText(book.GENRE);
}

}  // namespace

BookBrowse::BookBrowse(BookFile& books) : books_(books), rows_(books.file.Key(1)) {}

std::uint8_t BookBrowse::WantsRefresh() {
  return stale_;
}

void BookBrowse::Release() {}

void BookBrowse::Rebuild(std::uint8_t /*force*/) {
  stale_ = 0;
  if (const std::int32_t row = SelectedRow(); row != 0 && keepPosition_.empty()) {
    keepPosition_ = PositionOf(row);
    keepRow_ = row;
  }
  rows_.Forget();
  count_ = 0;
  total_ = 0;
  FileController& controller = books_.controller;
  if (controller.EnsureOpen(UseNoPositionSave) != VerdictGo) return;
  count_ = rows_.Count();
  if (rt::RuntimeErrorCode() == rt::ErrNone) {
    total_ = finding_.empty() ? count_ : std::max<std::int64_t>(rt::FileCount(books_.file), 0);
  }
  // A file that cannot be read through cannot be listed: it ends the run.
  if (rt::RuntimeErrorCode() != rt::ErrNone) controller.RaiseFatal(msg::kFileLoadError);
}

void BookBrowse::SortBy(std::int32_t column) {
  if (column < 1 || column > books_.file.KeyCount()) return;
  KeepSelected();
  // The kept book's position is by the old order: the same book's by the new one, read into the
  // buffer as Change would read it.
  if (!keepPosition_.empty() && column != column_) {
    rt::FileReget(books_.file.Key(column_), keepPosition_);
    keepPosition_ = rt::RuntimeErrorCode() == rt::ErrNone
                        ? rt::FilePosition(books_.file.Key(column))
                        : std::string{};
  }
  backwards_ = column == column_ && !backwards_;
  column_ = column;
  Arrange();
}

void BookBrowse::Order(std::int32_t column, bool backwards) {
  if (column < 1 || column > books_.file.KeyCount()) return;
  column_ = column;
  backwards_ = backwards;
  Arrange();
}

void BookBrowse::Find(std::string text) {
  if (text == finding_) return;
  KeepSelected();
  finding_ = std::move(text);
  Arrange();
}

std::string BookBrowse::SelectedBook() {
  const std::string position = PositionOf(SelectedRow());
  if (position.empty() || column_ == 1) return position;
  rt::FileReget(books_.file.Key(column_), position);
  return rt::RuntimeErrorCode() == rt::ErrNone ? rt::FilePosition(books_.file.Key(1))
                                               : std::string{};
}

void BookBrowse::SelectBook(std::string position) {
  // The same book's position in the list's order, read as Change would read it.
  if (!position.empty() && column_ != 1) {
    rt::FileReget(books_.file.Key(1), position);
    position = rt::RuntimeErrorCode() == rt::ErrNone ? rt::FilePosition(books_.file.Key(column_))
                                                     : std::string{};
  }
  keepPosition_ = std::move(position);
  keepRow_ = 1;
}

void BookBrowse::KeepSelected() {
  if (const std::int32_t row = SelectedRow(); row != 0 && keepPosition_.empty()) {
    keepPosition_ = PositionOf(row);
  }
  keepRow_ = 1;  // when the kept book is not listed, the first row
}

void BookBrowse::Arrange() {
  rows_.Arrange(&books_.file.Key(column_), backwards_,
                {.fields = {kTitleField, kAuthorField}, .part = finding_});
  stale_ = 1;
}

// Enter or a double-click on a book changes it, Delete deletes it (each as its button would).
void BookBrowse::ArmKeys() {
  rt::SetProperty(kBookList, rt::PropAlertKey, 1, rt::KeyEnter);
  rt::SetProperty(kBookList, rt::PropAlertKey, 2, rt::KeyMouseLeftTwice);
  rt::SetProperty(kBookList, rt::PropAlertKey, 3, rt::KeyDelete);
}

void BookBrowse::AfterEvent() {
  // A row that could not be read while the list painted (no time for a message box) is read
  // again here: a file that cannot be read ends the run as a failed count does; a book another
  // program took away only calls for the list to be counted again.
  if (unread_ == 0) return;
  const std::int32_t row = std::exchange(unread_, 0);
  rows_.Forget();
  if (rows_.Row(row) != nullptr) return;
  const std::int32_t error = rt::RuntimeErrorCode();
  if (error != rt::ErrNone && error != rt::ErrNoRecord) {
    books_.controller.RaiseFatal(msg::kFileLoadError);
    return;
  }
  stale_ = 1;
}
void BookBrowse::SyncBuffer() {}

void BookBrowse::Redraw() {
  rt::SetProperty(kCountPrompt, rt::PropText, 0, BookCount(count_, total_, !finding_.empty()));
  // The heading of the column the list is sorted by shows it, and which way.
  if (const std::int64_t sorted = backwards_ ? -column_ : column_;
      rt::GetProperty(kBookList, rt::PropSortedBy).Number() != sorted) {
    rt::SetProperty(kBookList, rt::PropSortedBy, 0, sorted);
  }
  rt::SetListRows(kBookList, count_, [this](std::int32_t row) { return RowText(row); });
  // The book worked on last stays selected; when it has gone, the row that took its place.
  std::int32_t row = std::min(std::max(keepRow_, 1), count_);
  if (!keepPosition_.empty()) {
    if (const std::int32_t found = rows_.RowOf(keepPosition_); found != 0) row = found;
  }
  rt::SetProperty(kBookList, rt::PropSelected, 0, row);
  keepPosition_.clear();
  keepRow_ = 0;
}

std::string BookBrowse::RowText(std::int32_t row) {
  const rt::PlacedRecord* placed = rows_.Row(row);
  if (placed == nullptr) {
    if (unread_ == 0) unread_ = row;
    return {};
  }
  BookRecord book;
  BlankBook(book);
  const std::string& data = placed->record.data;
  std::memcpy(&book, data.data(), std::min(data.size(), sizeof book));
  return ListedAs(book);
}

std::string BookBrowse::PositionOf(std::int32_t row) {
  const rt::PlacedRecord* placed = rows_.Row(row);
  return placed == nullptr ? std::string{} : placed->position;
}

void BookBrowse::Notify() {
  stale_ = 1;
}

void BookBrowse::Activate() {}

std::uint8_t BookBrowse::ClaimsToolbar() {
  return 1;
}

void BookBrowse::HandleAccepted(std::int32_t* /*request*/, WindowController* /*controller*/) {
  switch (rt::AcceptedControl()) {
    case kInsertButton:
      RunForm(RequestInsert);
      break;
    case kChangeButton:
      if (LoadSelected()) RunForm(RequestChange);
      break;
    case kDeleteButton:
      if (LoadSelected()) RunForm(RequestDelete);
      break;
    case kExportButton:
      ExportBooks(rows_);
      break;
    case kImportButton:
      KeepSelected();
      if (ImportBooks(books_)) stale_ = 1;
      break;
    default:
      break;
  }
}

void BookBrowse::RunForm(std::uint8_t request) {
  keepRow_ = SelectedRow();
  AppRequest = request;
  BookFormProc(books_, history_);
  // An added or changed book is the file's current record: the list selects it.
  keepPosition_ =
      AppResponse == ResponseDone ? rt::FilePosition(books_.file.Key(column_)) : std::string{};
  if (keepPosition_.empty() && keepRow_ != 0) keepPosition_ = PositionOf(keepRow_);
  stale_ = 1;
}

bool BookBrowse::LoadSelected() {
  const std::int32_t row = SelectedRow();
  if (row == 0) {
    if (count_ == 0) {
      books_.controller.RaiseError(msg::kNoRecords);
    } else {
      rt::Beep(150, 16);
    }
    return false;
  }
  FileController& controller = books_.controller;
  if (controller.EnsureOpen(UseNoPositionSave) != VerdictGo) return false;
  const std::string position = PositionOf(row);
  if (!position.empty()) rt::FileReget(books_.file.Key(column_), position);
  if (!position.empty() && rt::RuntimeErrorCode() == rt::ErrNone) return true;
  // Another program may have deleted it: the list shows the file as it is now.
  controller.RaiseError(msg::kRecordRetrievalError);
  stale_ = 1;
  return false;
}

std::int32_t BookBrowse::SelectedRow() const {
  const auto row = static_cast<std::int32_t>(rt::GetProperty(kBookList, rt::PropSelected).Number());
  return row >= 1 && row <= count_ ? row : 0;
}

void BookListProc(BookFile& books) {
  BookListLocals locals(books);
  AppResponse = RunWindowProcedure(locals, kRecordsModule, kListWindowLabel, *AppErrors, [&] {
    return std::make_unique<BookListController>(locals, books);
  });
}

Verdict BookListController::Setup() {
  AppErrors->TrackProcedure(kProcedure, 0);
  REQUEST = AppRequest;
  Verdict v = WindowController::Setup();
  if (v != VerdictGo) return v;
  FIRSTFIELD = kBookList;
  BUTTONS->buffer = {kCloseButton, ResponseDone};
  rt::QueueAdd(*BUTTONS);
  ERRORS = &*AppErrors;
  VCRREQUEST = &AppVcrRequest;
  AttachToolbar(&LINK->toolbar);
  LINK->toolbar.LIST->buffer = {kBrowseTarget, &LINK->browse};
  rt::QueueAdd(*LINK->toolbar.LIST);
  BROWSES->buffer = {&LINK->browse};
  rt::QueueAdd(*BROWSES);
  AppRequest = 0;
  AppResponse = 0;
  // The first use opens the file, making it when it is missing; a file that cannot be opened has
  // been reported, and the window does not open.
  v = BOOKS->controller.EnsureOpen(UseNoPositionSave);
  if (v != VerdictGo) return v;
  rt::OpenWindow(*LINK->window);
  OPENED = 1;
  RestoreWindowPlace(kListSection);
  if (const std::optional<ListOrder> order = RememberedOrder()) {
    LINK->browse.Order(order->column, order->backwards);
  }
  LINK->browse.SelectBook(RememberedBook());
  if (const std::vector<std::int32_t> widths = RememberedColumns(); !widths.empty()) {
    rt::SetColumnWidths(kBookList, widths);
  }
  ArmAlerts();
  return VerdictGo;
}

Verdict BookListController::OnControlEvent() {
  const std::int32_t control = rt::CurrentControl();
  if (rt::CurrentEvent() == rt::EvHeadingPressed && control == kBookList) {
    LINK->browse.SortBy(rt::PressedHeading());
    Refresh(0);
  } else if (rt::CurrentEvent() == rt::EvAccepted && control == kFindEntry) {
    LINK->browse.Find(rt::GetProperty(kFindEntry, rt::PropText).Text());
    Refresh(0);
  }
  if (rt::CurrentEvent() != rt::EvAlertKey || control != kBookList) {
    return WindowController::OnControlEvent();
  }
  switch (rt::KeyCode()) {
    case rt::KeyEnter:
    case rt::KeyMouseLeftTwice:
      rt::PostEvent(rt::EvAccepted, kChangeButton);
      break;
    case rt::KeyDelete:
      rt::PostEvent(rt::EvAccepted, kDeleteButton);
      break;
    default:
      break;
  }
  return VerdictGo;
}

Verdict BookListController::OnCloseRequest() {
  // While the window is still there: the next run opens it so, on the same book.
  RememberWindowPlace(kListSection);
  RememberBook(LINK->browse.SelectedBook());
  RememberColumns(rt::GetColumnWidths(kBookList));
  RememberOrder({LINK->browse.OrderColumn(), LINK->browse.OrderBackwards()});
  return WindowController::OnCloseRequest();
}

Verdict BookListController::Teardown() {
  const Verdict v = WindowController::Teardown();
  if (v != VerdictGo) return v;
  AppErrors->TrackProcedure("", 1);
  return v;
}
