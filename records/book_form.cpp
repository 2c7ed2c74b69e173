#include "records/book_form.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "errors/catalogue_ids.h"
#include "records/book_date.h"
#include "records/records_catalogue.h"
#include "records/records_windows.h"
#include "records/window_memory.h"
#include "runtime/display/codes.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/program_globals.h"
#include "window/requests.h"
#include "window/window_procedure.h"

namespace {

constexpr std::string_view kFormSection = "Form";  // the forms' section of the profile
// A delete form shows the book and deletes it when it is completed (after the user confirmed).
constexpr std::uint8_t kDeleteOnCompletion = 1;
// A form left with changes asks whether they may be lost ("Changes will be lost!").
constexpr std::uint8_t kAskBeforeLosingChanges = 2;
// The alert slot that Escape takes in every control of the form.
constexpr std::int32_t kEscapeSlot = 254;

constexpr const char* kProcedure = "BookForm";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> GenreRows() {
  return {std::begin(kGenres), std::end(kGenres)};
}

// The genre's row in the list, from 1; 0 when the text is none of them.
std::int32_t GenreRow(const std::string& genre) {
  const auto* found = std::find(std::begin(kGenres), std::end(kGenres), genre);
  // A match at kGenres[2] gives 2 + 1 = row 3, which leaves 0 free to mean no match.
  return found == std::end(kGenres) ? 0
                                    : static_cast<std::int32_t>(found - std::begin(kGenres)) + 1;
}

}  // namespace

BookHistory::BookHistory() {
  BlankBook(book);
  SetField(pages, "");
}

void BookFormProc(BookFile& books, BookHistory& history) {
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
  CANCELACTION = kAskBeforeLosingChanges;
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
  // What a delete form shows is the book as it is: nothing recalls a value into it.
  if (REQUEST != RequestDelete) {
    HISTORYKEY = kHistoryKey;
    ListHistory();
  }
  AppRequest = 0;
  AppResponse = 0;
  v = PrepareUpdate();
  if (v != VerdictGo) return v;
  rt::OpenWindow(*LINK->window);
  OPENED = 1;
  RestoreWindowPlace(kFormSection);
  BindFields();
  ArmAlerts();
  return VerdictGo;
}

Verdict BookForm::Teardown() {
  const Verdict v = WindowController::Teardown();
  if (v != VerdictGo) return v;
  // Counterpart of the TrackProcedure call in Setup, made only when the base teardown answered
  // VerdictGo.
  AppErrors->TrackProcedure("", 1);
  return v;
}

void BookForm::PrepareNewRecord() {
  BookRecord& book = LINK->books->record;
  BlankBook(book);
  SetField(book.GENRE, kGenres[0]);
}

void BookForm::ArmAlerts() {
  WindowController::ArmAlerts();
  for (const rt::ControlDefinition& control : LINK->window->Definition().controls) {
    rt::SetProperty(control.number, rt::PropAlertKey, kEscapeSlot, rt::KeyEscape);
  }
}

Verdict BookForm::OnCompleted() {
  // Nothing is deleted before the user has said yes; No leaves the form open.
  if (REQUEST == RequestDelete && ERRORS->Raise(msg::kConfirmDelete) != VerdictGo) {
    return VerdictStop;
  }
  if (REQUEST != RequestDelete && !Checked()) return VerdictStop;
  const Verdict v = WindowController::OnCompleted();
  // A form that stays open may hold the book as another program left it: its pages are shown.
  ShowPages();
  return v;
}

bool BookForm::Checked() {
  if (!TypedPages()) {
    ERRORS->FIELDNAME = "Pages";
    ERRORS->MESSAGETEXT = "0 and " + std::to_string(kMostPages);
    ERRORS->Raise(msg::kRangeBetween);
    rt::SelectControl(kPagesEntry);
    return false;
  }
  const std::string finished = FieldText(LINK->books->record.FINISHED);
  if (!finished.empty() && !IsCalendarDate(finished)) {
    ERRORS->MESSAGETEXT = finished;
    ERRORS->Raise(kBadDate);
    rt::SelectControl(kFinishedEntry);
    return false;
  }
  return true;
}

Verdict BookForm::OnControlEvent() {
  if (rt::CurrentEvent() == rt::EvAlertKey && rt::KeyCode() == rt::KeyEscape) {
    rt::PostEvent(rt::EvAccepted, kCancelButton);  // as the Cancel button does
  } else if (rt::CurrentEvent() == rt::EvAccepted && rt::CurrentControl() == kPagesEntry) {
    if (const std::optional<std::int32_t> pages = TypedPages()) {
      LINK->books->record.PAGES = *pages;
    }
  }
  return WindowController::OnControlEvent();
}

Verdict BookForm::OnCloseRequest() {
  // While the window is still there: the next form opens where this one was.
  RememberWindowPlace(kFormSection);
  // Pages typed that are no number changed nothing in the book, but the user typed them.
  const bool typedOnlyBadPages = RESPONSE != ResponseDone && REQUEST != RequestDelete &&
                                 !TypedPages() &&
                                 LINK->books->controller.SameAsSnapshot(SAVED) != 0;
  if (typedOnlyBadPages && ERRORS->Raise(msg::kChangesLost) == VerdictCancel) {
    rt::SelectControl(FIRSTFIELD);
    return VerdictStop;
  }
  return WindowController::OnCloseRequest();
}

Verdict BookForm::OnRejected() {
  // The one entry a form rejects is the empty title: the user is told so in words.
  if (rt::CurrentControl() != kTitleEntry) return WindowController::OnRejected();
  ERRORS->Raise(kNoTitle);
  rt::SelectControl(kTitleEntry);
  return VerdictGo;
}

std::optional<std::int32_t> BookForm::TypedPages() const {
  const std::string typed = FieldText(LINK->pages);
  const std::string_view digits = Trimmed(typed);
  if (digits.empty()) return 0;
  // More digits than kMostPages has cannot be in range, and cannot overflow here.
  if (digits.size() > std::to_string(kMostPages).size()) return std::nullopt;
  std::int32_t pages = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    pages = pages * 10 + (c - '0');
  }
  if (pages > kMostPages) return std::nullopt;
  return pages;
}

void BookForm::ShowPages() {
  const std::int32_t pages = LINK->books->record.PAGES;
  SetField(LINK->pages, pages == 0 ? std::string() : std::to_string(pages));
  rt::DisplayControl(kPagesEntry);
}

// Every field keeps a history; the copies are the owner's, the fields those of the record buffer.
void BookForm::ListHistory() {
  BookRecord& book = LINK->books->record;
  BookHistory& copy = *LINK->history;
  HISTORY = rt::QueueNew<HistoryRecord>();
  const auto add = [this](std::int32_t control, rt::TypedRef value, rt::TypedRef copy) {
    HISTORY->buffer = {.VALUEREF = value, .COPYREF = copy, .CONTROLNO = control};
    rt::QueueAdd(*HISTORY);
  };
  add(kTitleEntry, rt::RefOf(book.TITLE), rt::RefOf(copy.book.TITLE));
  add(kAuthorEntry, rt::RefOf(book.AUTHOR), rt::RefOf(copy.book.AUTHOR));
  add(kPagesEntry, rt::RefOf(LINK->pages), rt::RefOf(copy.pages));
  add(kFinishedEntry, rt::RefOf(book.FINISHED), rt::RefOf(copy.book.FINISHED));
  add(kGenreList, rt::RefOf(book.GENRE), rt::RefOf(copy.book.GENRE));
  add(kNoteText, rt::RefOf(book.NOTE), rt::RefOf(copy.book.NOTE));
}

void BookForm::BindFields() {
  BookRecord& book = LINK->books->record;
  rt::BindControl(kTitleEntry, rt::RefOf(book.TITLE));
  rt::BindControl(kAuthorEntry, rt::RefOf(book.AUTHOR));
  rt::BindControl(kPagesEntry, rt::RefOf(LINK->pages));
  ShowPages();
  rt::BindControl(kFinishedEntry, rt::RefOf(book.FINISHED));
  rt::SetListRows(kGenreList, GenreRows());
  rt::BindControl(kGenreList, rt::RefOf(book.GENRE));
  rt::SetProperty(kGenreList, rt::PropSelected, 0, GenreRow(FieldText(book.GENRE)));
  rt::BindControl(kNoteText, rt::RefOf(book.NOTE));
  // A book read from the file may hold more in a field than the field takes: marked, and kept.
  LINK->relation.SHOWN = {{kTitleEntry, kTitleField},
                          {kAuthorEntry, kAuthorField},
                          {kFinishedEntry, kFinishedField},
                          {kNoteText, kNoteField}};
  if (REQUEST != RequestInsert) LINK->relation.MarkCutFields();
}
