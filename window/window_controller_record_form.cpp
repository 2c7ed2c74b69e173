// The record-form operations: preparing, completing and closing a form that edits a record of its
// primary file through PRIMARY, with the questions its settings and failures call for.

#include "errors/catalogue_ids.h"
#include "errors/error_reporter.h"
#include "files/file_controller.h"
#include "runtime/display/codes.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/window_calls.h"
#include "window/queue_walk.h"
#include "window/relation_handler.h"
#include "window/requests.h"
#include "window/window_controller.h"

namespace {

constexpr std::int32_t kYesNoCancel = rt::ButtonYes + rt::ButtonNo + rt::ButtonCancel;

// CANCELACTION's bits.
constexpr std::uint8_t kSaveChanges = 1;
constexpr std::uint8_t kAskFirst = 2;

// DELETEACTION 2 hands DeleteRecord the flag 1; every other setting hands it 0.
std::int32_t DeleteFlag(std::uint8_t deleteAction) {
  return deleteAction == 2 ? 1 : 0;
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Back to the form: every control redrawn, the focus on the first field.
void ReturnToForm(std::int32_t firstField) {
  rt::DisplayControl(0);
  rt::SelectControl(firstField);
}

// Asks whether a failed write is to be tried again; true for Yes. No asks the window to close;
// Cancel, or the box closed without an answer, goes back to the form, so nothing is lost.
bool AskRetry(ErrorReporter& errors, std::uint16_t id, std::int32_t firstField) {
  const std::int32_t b = errors.ShowMessage(id, kYesNoCancel, rt::ButtonCancel);
  if (b == rt::ButtonYes) return true;
  if (b == rt::ButtonNo) {
    rt::PostEvent(rt::EvCloseWindow, 0);
  } else {
    ReturnToForm(firstField);
  }
  return false;
}

}  // namespace

void WindowController::PrepareNewRecord() {}

Verdict WindowController::PrepareUpdate() {
  // A form without a record relation has nothing to prepare: a program error of its owner.
  if (PRIMARY == nullptr) return VerdictProgram;
  FileController& primary = *PRIMARY->FILE;
  primary.EnsureOpen(UseNoPositionSave);
  PRIMARY->PrepareRelation();
  WalkQueue(FILES.get(), [this](FileSnapshotRecord& r) {
    r.SNAPSHOT = r.FILE->SnapshotBuffer();
    rt::QueuePut(*FILES);
  });
  Verdict v = VerdictGo;
  if (REQUEST == RequestInsert && INSERTACTION != 0) {
    // PrepareNewRecord cancels the form by setting RESPONSE to ResponseCancelled; otherwise an
    // insert form that closes without completing reports a cancel.
    RESPONSE = ResponseDone;
    PrepareNewRecord();
    if (RESPONSE == ResponseCancelled) {
      v = VerdictFatal;
    } else {
      RESPONSE = ResponseCancelled;
    }
  }
  if (REQUEST == RequestDelete && (DELETEACTION == 2 || DELETEACTION == 4)) {
    // Deleted before the form is used; the form then ends at once.
    const Verdict r = PRIMARY->DeleteRecord(DeleteFlag(DELETEACTION));
    RESPONSE = r == VerdictGo ? ResponseDone : ResponseCancelled;
    v = VerdictFatal;
  }
  SAVED = primary.SnapshotBuffer();
  return v;
}

Verdict WindowController::OnCompleted() {
  CaptureHistory();
  // A window without a record relation edits no record, whatever its request.
  if (PRIMARY == nullptr) return VerdictGo;
  switch (REQUEST) {
    case RequestInsert:
      return InsertPath();
    case RequestChange:
      ChangePath();
      break;
    case RequestDelete:
      DeletePath();
      break;
    default:
      break;
  }
  return VerdictGo;
}

Verdict WindowController::InsertPath() {
  FileController& primary = *PRIMARY->FILE;
  if (primary.AddRecord() != VerdictGo) {
    // The user may correct the record and complete again.
    rt::SelectControl(FIRSTFIELD);
    return VerdictStop;
  }
  switch (INSERTACTION) {
    case 2:
      Conclude(ResponseDone);
      return VerdictGo;
    case 3:
      break;
    case 4:
      if (ERRORS->Raise(msg::kRecordAdded) != VerdictGo) {
        Conclude(ResponseDone);
        return VerdictGo;
      }
      break;
    default:
      return VerdictGo;  // the form stays open with the added record's values
  }
  // Prime the next record: every buffer back to its snapshot, then a new record and snapshot.
  LASTINSERTEDPOSITION = primary.CurrentPosition().substr(0, kPositionCapacity);
  WalkQueue(FILES.get(), [this](FileSnapshotRecord& r) {
    r.FILE->RestoreSnapshot(r.SNAPSHOT, 1);
    r.SNAPSHOT = r.FILE->SnapshotBuffer();
    rt::QueuePut(*FILES);
  });
  primary.RestoreSnapshot(SAVED, 1);
  primary.EnsureOpen(UseNoPositionSave);
  if (primary.PrepareInsert() != 0) {
    rt::PostEvent(rt::EvCloseWindow, 0);
  } else {
    PrepareNewRecord();
    RESPONSE = ResponseCancelled;
  }
  SAVED = primary.SnapshotBuffer();
  ReturnToForm(FIRSTFIELD);
  return VerdictStop;
}

void WindowController::ChangePath() {
  FileController& primary = *PRIMARY->FILE;
  do {
    RESPONSE = ResponseCancelled;
    rt::SetCursor(rt::CursorWait);
    const std::uint8_t same = primary.SameAsSnapshot(SAVED);
    const Verdict r = same != 0 ? VerdictGo : PRIMARY->UpdateRecord(HISTORYKEY != 0 ? 1 : 0);
    rt::SetCursor();
    if (r == VerdictGo) {
      // An unchanged record counts as done only for a toolbar form with no navigation pending;
      // a form without a navigation request has none pending.
      const bool noNavigation = VCRREQUEST == nullptr || *VCRREQUEST == 0;
      if (same == 0 || (TOOLBAR != nullptr && noNavigation)) RESPONSE = ResponseDone;
      rt::PostEvent(rt::EvCloseWindow, 0);
      return;
    }
    // Only 1 says the write may be tried again; any other failure goes back without a question.
    if (r != 1) {
      ReturnToForm(FIRSTFIELD);
      return;
    }
  } while (AskRetry(*ERRORS, msg::kUpdateError, FIRSTFIELD));
}

void WindowController::DeletePath() {
  do {
    RESPONSE = ResponseCancelled;
    rt::SetCursor(rt::CursorWait);
    const Verdict r = PRIMARY->DeleteRecord(DeleteFlag(DELETEACTION));
    rt::SetCursor();
    if (r == VerdictGo) {
      Conclude(ResponseDone);
      return;
    }
  } while (AskRetry(*ERRORS, msg::kDeleteError, FIRSTFIELD));
}

Verdict WindowController::OnCloseRequest() {
  if (RESPONSE == ResponseDone) return VerdictGo;
  if (PRIMARY == nullptr) return VerdictGo;
  FileController& primary = *PRIMARY->FILE;
  const bool edits = REQUEST == RequestInsert || REQUEST == RequestChange;
  if (CANCELACTION != 0 && edits && primary.SameAsSnapshot(SAVED) == 0) {
    const bool saves = (CANCELACTION & kSaveChanges) != 0;
    const bool asks = (CANCELACTION & kAskFirst) != 0;
    if (saves && asks) {
      const std::int32_t b = ERRORS->ShowMessage(msg::kSaveRecord, kYesNoCancel, rt::ButtonCancel);
      if (b == rt::ButtonYes) {
        // Completed as though the OK control had been accepted; OnCompleted saves.
        rt::PostEvent(rt::EvAccepted, OKCONTROL);
        return VerdictStop;
      }
      if (b != rt::ButtonNo) {
        // Cancel, or the box closed without an answer: the changes are kept.
        rt::SelectControl(FIRSTFIELD);
        return VerdictStop;
      }
    } else if (saves) {
      rt::PostEvent(rt::EvAccepted, OKCONTROL);
      return VerdictStop;
    } else if (ERRORS->Raise(msg::kChangesLost) == VerdictCancel) {
      rt::SelectControl(FIRSTFIELD);
      return VerdictStop;
    }
  }
  // A primed record that was never completed may have to be undone.
  if (ORIGINALREQUEST == RequestInsert && RESPONSE == ResponseCancelled &&
      PRIMARY->CancelInsert() != 0) {
    rt::SelectControl(FIRSTFIELD);
    return VerdictStop;
  }
  // A form that added records reports success and leaves the last of them in the buffer.
  if (!IsBlank(LASTINSERTEDPOSITION)) {
    RESPONSE = ResponseDone;
    primary.RefetchAt(LASTINSERTEDPOSITION);
  }
  return VerdictGo;
}

void WindowController::DiscardSnapshots() {
  WalkQueue(FILES.get(), [](FileSnapshotRecord& r) { r.FILE->RestoreSnapshot(r.SNAPSHOT, 0); });
  rt::QueueDispose(FILES);
  if (PRIMARY != nullptr) PRIMARY->FILE->RestoreSnapshot(SAVED, 0);
}
