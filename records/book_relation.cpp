/*
 * Writes and deletes the book in the record buffer, then turns the error code each file operation
 * leaves behind into a verdict.
 */
#include "records/book_relation.h"

#include "files/file_controller.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"

namespace {

constexpr Verdict kMayRetry = VerdictAsk;  // UpdateRecord's "failed, may be tried again"

}  // namespace

std::uint8_t BookRelation::CancelInsert() {
  return 0;
}

Verdict BookRelation::DeleteRecord(std::int32_t /*flag*/) {
  rt::FileDelete(*FILE->DATAFILE);
  return rt::RuntimeErrorCode() == rt::ErrNone ? VerdictGo : VerdictStop;
}

void BookRelation::PrepareRelation() {}

Verdict BookRelation::UpdateRecord(std::int32_t /*flag*/) {
  rt::FilePut(*FILE->DATAFILE);
  const std::int32_t code = rt::RuntimeErrorCode();
  // A vanished record (code 30) would fail again, so it stops; another failure, such as 89, may be
  // retried.
  if (code == rt::ErrNone) return VerdictGo;
  return code == rt::ErrNoRecord ? VerdictStop : kMayRetry;
}
