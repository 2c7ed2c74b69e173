#pragma once
// The relation of a record form that edits one record of one file, related to no other file.
//
// Work done at the same time is never lost silently. The file's driver writes a change or a
// delete only while the record in the file is still the one this program read (checked inside
// the write); otherwise it answers ErrRecordChanged, or ErrNoRecord when the record is gone:
//   - a change of a record another program changed: "Record Was Not Updated" (7); the record as
//     the other program left it is read, becomes what the form compares with (SAVED is taken
//     again) and is shown, and the form stays open. The field history holds what the user typed
//     (the form captured it when it completed), so the recall gives it back field by field;
//   - a change of a record that is gone: "Record Was Not Updated" (6); the form stays open;
//   - a delete of a record another program changed: 6; the record as it is now is read and shown
//     and is not deleted (the form then offers to try again, which deletes what it shows);
//   - a delete of a record that is gone: 6; nothing is left to delete, so the delete is done.
// Any other failed change may be tried again; any other failed delete is a failed delete. Each
// write is framed as a transaction on the file with the record held inside it
// (FileController::FramedOnHeld): when the frame cannot be made (another program holds the file),
// "Transaction cancelled" (21) is raised; when another station holds the record, "Record not
// read" (28). Either way nothing is written and the form stays open, so the user may save again.

#include <cstdint>
#include <utility>
#include <vector>

#include "window/relation_handler.h"

class WindowController;

class RecordRelation : public RelationHandler {
 public:
  WindowController* FORM = {};  // the form whose record this is
  // The form's entries and texts that show fields of the file, each with the field's place in the
  // file's layout: MarkCutFields marks those whose value the record read holds cut (PropCut).
  std::vector<std::pair<std::int32_t, std::int32_t>> SHOWN = {};

  // Marks the shown fields that the record just read holds only cut, and unmarks the others.
  void MarkCutFields();

  // The form adds a record only when it completes, so there is nothing to undo.
  std::uint8_t CancelInsert() override;
  Verdict DeleteRecord(std::int32_t flag) override;
  void PrepareRelation() override;
  Verdict UpdateRecord(std::int32_t flag) override;

 private:
  // Tells the user (catalogue id) and reads the record as it is in the file now.
  void ShowTheOtherChange(std::uint16_t id);
};
