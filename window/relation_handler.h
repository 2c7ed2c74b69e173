#pragma once
// The record relation a record form edits: reads and writes the form's record in its primary
// file and the files related to it.

#include <cstdint>

#include "errors/verdict.h"

class FileController;

class RelationHandler {
 public:
  virtual ~RelationHandler() = default;

  FileController* FILE = {};  // the primary file

  // Undoes a primed insert; nonzero: the form must stay open.
  virtual std::uint8_t CancelInsert() = 0;
  // flag: 1 or 0, as the form's DELETEACTION selects. VerdictGo: deleted.
  virtual Verdict DeleteRecord(std::int32_t flag) = 0;
  virtual void PrepareRelation() = 0;
  // flag: 1 when the form keeps field history. VerdictGo: written; 1: failed, may be tried again.
  virtual Verdict UpdateRecord(std::int32_t flag) = 0;
};
