#include "records/book_list.h"

#include <algorithm>

#include "records/book_form.h"
#include "records/records_catalogue.h"
#include "records/records_globals.h"
#include "records/records_windows.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/gui/codes.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/requests.h"

namespace {

constexpr const char* kProcedure = "BookList";
constexpr std::int32_t kBrowseTarget = 1;  // the toolbar's id of the list

std::string RowOf(const BookRecord& book) {
  return FieldText(book.TITLE) + '\t' + FieldText(book.AUTHOR) + '\t' + FieldText(book.FINISHED) +
         '\t' + FieldText(book.GENRE);
}

}  // namespace

BookBrowse::BookBrowse(BookFile& books) : books_(books) {
  BlankBook(history_);
}

std::uint8_t BookBrowse::WantsRefresh() {
  return stale_;
}

void BookBrowse::Release() {}

void BookBrowse::Rebuild(std::uint8_t /*force*/) {
  stale_ = 0;
  if (const std::int32_t row = SelectedRow(); row != 0 && keepPosition_.empty()) {
    keepPosition_ = positions_[row - 1];
    keepRow_ = row;
  }
  rows_.clear();
  positions_.clear();
  FileController& controller = books_.controller;
  if (controller.EnsureOpen(UseNoPositionSave) != VerdictGo) return;
  rt::DataFile& file = books_.file;
  rt::FileSet(file.Key(1));
  for (;;) {
    rt::FileNext(file);
    if (rt::RuntimeErrorCode() != rt::ErrNone) break;
    rows_.push_back(RowOf(books_.record));
    positions_.push_back(rt::FilePosition(file));
  }
  if (rt::RuntimeErrorCode() != rt::ErrNoRecord) controller.RaiseError(kFileLoadError);
}

void BookBrowse::ArmKeys() {}
void BookBrowse::AfterEvent() {}
void BookBrowse::SyncBuffer() {}

void BookBrowse::Redraw() {
  rt::SetListRows(kBookList, rows_);
  // The book worked on last stays selected; when it has gone, the row that took its place.
  const auto found = std::find(positions_.begin(), positions_.end(), keepPosition_);
  std::int32_t row =
      std::min<std::int32_t>(std::max(keepRow_, 1), static_cast<std::int32_t>(rows_.size()));
  if (!keepPosition_.empty() && found != positions_.end()) {
    row = static_cast<std::int32_t>(found - positions_.begin()) + 1;
  }
  rt::SetProperty(kBookList, rt::PropSelected, 0, row);
  keepPosition_.clear();
  keepRow_ = 0;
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
    default:
      break;
  }
}

void BookBrowse::RunForm(std::uint8_t request) {
  keepRow_ = SelectedRow();
  AppRequest = request;
  BookFormProc(books_, history_);
  // An added or changed book is the file's current record: the list selects it.
  keepPosition_ = AppResponse == ResponseDone ? rt::FilePosition(books_.file) : std::string{};
  if (keepPosition_.empty() && keepRow_ != 0) keepPosition_ = positions_[keepRow_ - 1];
  stale_ = 1;
}

bool BookBrowse::LoadSelected() {
  const std::int32_t row = SelectedRow();
  if (row == 0) {
    if (rows_.empty()) {
      books_.controller.RaiseError(kNoRecords);
    } else {
      rt::Beep(150, 16);
    }
    return false;
  }
  FileController& controller = books_.controller;
  if (controller.EnsureOpen(UseNoPositionSave) != VerdictGo) return false;
  rt::FileReget(books_.file, positions_[row - 1]);
  if (rt::RuntimeErrorCode() == rt::ErrNone) return true;
  // Another program may have deleted it: the list shows the file as it is now.
  controller.RaiseError(kRecordRetrievalError);
  stale_ = 1;
  return false;
}

std::int32_t BookBrowse::SelectedRow() const {
  const auto row = static_cast<std::int32_t>(rt::GetProperty(kBookList, rt::PropSelected).Number());
  return row >= 1 && row <= static_cast<std::int32_t>(positions_.size()) ? row : 0;
}

void BookListProc(BookFile& books) {
  BookListLocals locals(books);
  locals.window = rt::LoadWindow(kRecordsModule, kListWindowLabel);
  locals.controller = std::make_unique<BookListController>(locals, books);
  AppResponse = static_cast<std::uint8_t>(locals.controller->Execute());
  locals.controller.reset();
  rt::FreeWindow(locals.window);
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
  ArmAlerts();
  return VerdictGo;
}

Verdict BookListController::Teardown() {
  const Verdict v = WindowController::Teardown();
  if (v != VerdictGo) return v;
  AppErrors->TrackProcedure("", 1);
  return v;
}
