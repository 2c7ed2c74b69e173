/*
 * Writes or deletes the form's record through its file controller and turns the runtime's error
 * code into a verdict for the caller. The put or delete runs inside FramedOnHeld, and the code is
 * read only if that answers VerdictGo. When the record has changed meanwhile, both paths reload it
 * and replace the form's saved snapshot before stopping.
 */
#include "window/record_relation.h"

#include "files/file_controller.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/display/codes.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/window_controller.h"

namespace {

constexpr Verdict kMayRetry = VerdictAsk;  // UpdateRecord's "failed, may be tried again"

// Catalogue ids ("Record Was Not Updated").
constexpr std::uint16_t kChangedByAnother = 6;
constexpr std::uint16_t kChangedByAnotherShown = 7;

}  // namespace

std::uint8_t RecordRelation::CancelInsert() {
  return 0;
}

void RecordRelation::PrepareRelation() {}

void RecordRelation::MarkCutFields() {
  for (const auto& [control, field] : SHOWN) {
    rt::SetProperty(control, rt::PropCut, 0, rt::FileFieldCut(*FILE->DATAFILE, field) ? 1 : 0);
  }
}

void RecordRelation::ShowTheOtherChange(std::uint16_t id) {
  // Taken before the message and the refetch, because it is what leads back to the same record.
  const std::string position = FILE->CurrentPosition();
  FILE->RaiseError(id);
  FILE->RefetchAt(position);
  // What the form holds unsaved is measured from the record as it is now.
  FILE->RestoreSnapshot(FORM->SAVED, 0);
  FORM->SAVED = FILE->SnapshotBuffer();
  // Must follow the refetch: the marks are read from the data file, which now holds the other
  // version.
  MarkCutFields();
  rt::DisplayControl(0);
}

Verdict RecordRelation::UpdateRecord(std::int32_t /*flag*/) {
  if (FILE->FramedOnHeld([this] { rt::FilePut(*FILE->DATAFILE); }) != VerdictGo) return VerdictStop;
  switch (rt::RuntimeErrorCode()) {
    case rt::ErrNone:
      return VerdictGo;
    case rt::ErrRecordChanged:
      ShowTheOtherChange(kChangedByAnotherShown);
      return VerdictStop;
    case rt::ErrNoRecord:
      FILE->RaiseError(kChangedByAnother);
      return VerdictStop;
    // Only here may the caller try again; a changed or vanished record stops the update outright.
    default:
      return kMayRetry;
  }
}

Verdict RecordRelation::DeleteRecord(std::int32_t /*flag*/) {
  if (FILE->FramedOnHeld([this] { rt::FileDelete(*FILE->DATAFILE); }) != VerdictGo) {
    return VerdictStop;
  }
  switch (rt::RuntimeErrorCode()) {
    case rt::ErrNone:
      return VerdictGo;
    case rt::ErrRecordChanged:
      ShowTheOtherChange(kChangedByAnother);
      return VerdictStop;
    case rt::ErrNoRecord:
      FILE->RaiseError(kChangedByAnother);
      // The record is already gone, which is what a delete wants, so the caller goes on after the
      // message; UpdateRecord stops in the same case.
      return VerdictGo;
    default:
      return VerdictStop;
  }
}
