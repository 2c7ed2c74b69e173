#include "records/book_form.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "errors/catalogue_ids.h"
#include "records/book_date.h"
#include "records/records_catalogue.h"
#include "records/records_windows.h"
#include "runtime/display/codes.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/program_globals.h"
#include "window/requests.h"
#include "window/window_procedure.h"

namespace {

// A delete form shows the book and deletes it when it is completed (after the user confirmed).
constexpr std::uint8_t kDeleteOnCompletion = 1;

constexpr const char* kProcedure = "BookForm";

std::vector<std::string> GenreRows() {
  return {std::begin(kGenres), std::end(kGenres)};
}

// The genre's row in the list, from 1; 0 when the text is none of them.
std::int32_t GenreRow(const std::string& genre) {
  const auto* found = std::find(std::begin(kGenres), std::end(kGenres), genre);
  return found == std::end(kGenres) ? 0
                                    : static_cast<std::int32_t>(found - std::begin(kGenres)) + 1;
}

}  // namespace

void BookFormProc(BookFile& books, BookRecord& history) {
  const std::uint8_t request = AppRequest;
  if (request < RequestInsert || request > RequestDelete) {
    AppResponse = ResponseCancelled;
    return;
  }
  BookFormLocals locals;
  locals.books = &books;
  locals.history = &history;
  AppResponse =
      RunWindowProcedure(locals, kRecordsModule, kFormWindowLabels[request - RequestInsert],
                         *AppErrors, [&] { return std::make_unique<BookForm>(locals); });
}

Verdict BookForm::Setup() {
  AppErrors->TrackProcedure(kProcedure, 0);
  REQUEST = AppRequest;
  Verdict v = WindowController::Setup();
  if (v != VerdictGo) return v;
  DELETEACTION = kDeleteOnCompletion;
  FIRSTFIELD = REQUEST == RequestDelete ? kOkButton : kTitleEntry;
  OKCONTROL = kOkButton;
  BUTTONS->buffer = {kCancelButton, ResponseCancelled};
  rt::QueueAdd(*BUTTONS);
  ERRORS = &*AppErrors;
  LINK->relation.FILE = &LINK->books->controller;
  LINK->relation.FORM = this;
  PRIMARY = &LINK->relation;
  VCRREQUEST = &AppVcrRequest;
  AttachToolbar(&LINK->toolbar);
  HISTORYKEY = kHistoryKey;
  ListHistory();
  AppRequest = 0;
  AppResponse = 0;
  v = PrepareUpdate();
  if (v != VerdictGo) return v;
  rt::OpenWindow(*LINK->window);
  OPENED = 1;
  BindFields();
  ArmAlerts();
  return VerdictGo;
}

Verdict BookForm::Teardown() {
  const Verdict v = WindowController::Teardown();
  if (v != VerdictGo) return v;
  AppErrors->TrackProcedure("", 1);
  return v;
}

void BookForm::PrepareNewRecord() {
  BookRecord& book = LINK->books->record;
  BlankBook(book);
  SetField(book.GENRE, kGenres[0]);
}

Verdict BookForm::OnCompleted() {
  if (REQUEST == RequestDelete) {
    // Nothing is deleted before the user has said yes; No leaves the form open.
    if (ERRORS->Raise(msg::kConfirmDelete) != VerdictGo) return VerdictStop;
    return WindowController::OnCompleted();
  }
  const std::string finished = FieldText(LINK->books->record.FINISHED);
  if (!finished.empty() && !IsCalendarDate(finished)) {
    ERRORS->MESSAGETEXT = finished;
    ERRORS->Raise(kBadDate);
    rt::SelectControl(kFinishedEntry);
    return VerdictStop;
  }
  return WindowController::OnCompleted();
}

// Every field keeps a history; the copies are the owner's, the fields those of the record buffer.
void BookForm::ListHistory() {
  BookRecord& book = LINK->books->record;
  BookRecord& copy = *LINK->history;
  HISTORY = rt::QueueNew<HistoryRecord>();
  const auto add = [this](std::int32_t control, rt::TypedRef value, rt::TypedRef copy) {
    HISTORY->buffer = {.VALUEREF = value, .COPYREF = copy, .CONTROLNO = control};
    rt::QueueAdd(*HISTORY);
  };
  add(kTitleEntry, rt::RefOf(book.TITLE), rt::RefOf(copy.TITLE));
  add(kAuthorEntry, rt::RefOf(book.AUTHOR), rt::RefOf(copy.AUTHOR));
  add(kPagesEntry, rt::RefOf(book.PAGES), rt::RefOf(copy.PAGES));
  add(kFinishedEntry, rt::RefOf(book.FINISHED), rt::RefOf(copy.FINISHED));
  add(kGenreList, rt::RefOf(book.GENRE), rt::RefOf(copy.GENRE));
  add(kNoteText, rt::RefOf(book.NOTE), rt::RefOf(copy.NOTE));
}

void BookForm::BindFields() {
  BookRecord& book = LINK->books->record;
  rt::BindControl(kTitleEntry, rt::RefOf(book.TITLE));
  rt::BindControl(kAuthorEntry, rt::RefOf(book.AUTHOR));
  rt::BindControl(kPagesEntry, rt::RefOf(book.PAGES));
  rt::BindControl(kFinishedEntry, rt::RefOf(book.FINISHED));
  rt::SetListRows(kGenreList, GenreRows());
  rt::BindControl(kGenreList, rt::RefOf(book.GENRE));
  rt::SetProperty(kGenreList, rt::PropSelected, 0, GenreRow(FieldText(book.GENRE)));
  rt::BindControl(kNoteText, rt::RefOf(book.NOTE));
  // A book read from the file may hold more in a field than the field takes: marked, and kept.
  LINK->relation.SHOWN = {{kTitleEntry, kTitleField},
                          {kAuthorEntry, kAuthorField},
                          {kPagesEntry, kPagesField},
                          {kFinishedEntry, kFinishedField},
                          {kNoteText, kNoteField}};
  if (REQUEST != RequestInsert) LINK->relation.MarkCutFields();
}
