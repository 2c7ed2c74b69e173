#pragma once
// The book form's record relation: the book in the record buffer, written to and deleted from the
// books file. Books relate to no other file.

#include "window/relation_handler.h"

class BookRelation : public RelationHandler {
 public:
  // The form adds a record only when it completes, so there is nothing to undo.
  std::uint8_t CancelInsert() override;
  Verdict DeleteRecord(std::int32_t flag) override;
  void PrepareRelation() override;
  // 1 (may be tried again) for a failed write, unless the record has gone.
  Verdict UpdateRecord(std::int32_t flag) override;
};
