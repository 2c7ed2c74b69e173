// Whole record-form sessions on the headless display: inserts, changes, deletes and close
// requests on a person file, with the questions the user sees in each branch.

#include <gtest/gtest.h>

#include "record_form_fixture.h"

namespace record_form_test {
namespace {

using Op = rt::FaultyFileDriver::Operation;
using People = std::vector<Person>;
using Boxes = std::vector<Box>;

const Person kAna{"Ana", "Split", 30};

TEST_F(RecordFormTest, InsertAction2AddsTheRecordAndCloses) {
  display->Type(kName, "Ana").Type(kCity, "Split").Type(kAge, "31").Press(kOk);
  EXPECT_EQ(Run({.insertAction = 2}), ResponseDone);
  EXPECT_EQ(Stored(), (People{{"Ana", "Split", 31}}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(form->primed, 1);
  EXPECT_EQ(relation.calls, std::vector<std::string>{"PrepareRelation"});
}

TEST_F(RecordFormTest, InsertAction4AsksAndPrimesAnotherRecordOnYes) {
  display->Answer(rt::ButtonYes).Answer(rt::ButtonNo);
  display->Type(kName, "Ana").Press(kOk).Type(kName, "Ivo").Type(kAge, "7").Press(kOk);
  EXPECT_EQ(Run({.insertAction = 4}), ResponseDone);
  // The second record starts from the primed one, not from the first record's values.
  EXPECT_EQ(Stored(), (People{{"Ana", "Zagreb", 0}, {"Ivo", "Zagreb", 7}}));
  EXPECT_EQ(Shown(), (Boxes{kRecordAdded, kRecordAdded}));
  EXPECT_EQ(form->primed, 2);
}

// INSERTACTION 3 keeps the form open for record after record; closing it with the primed record
// untouched lets CancelInsert undo the primed record, and the form answers done with the last
// added record back in the buffer. A CancelInsert answering nonzero keeps the form open.
struct KeepInsertingRow {
  const char* name;
  std::deque<std::uint8_t> cancelAnswers;
  std::size_t cancelCalls;
};

class KeepInsertingTest : public RecordFormTest,
                          public ::testing::WithParamInterface<KeepInsertingRow> {};

TEST_P(KeepInsertingTest, ClosingAfterTwoInsertsReadsBackTheLastOne) {
  const KeepInsertingRow& row = GetParam();
  relation.cancelAnswers = row.cancelAnswers;
  display->Type(kName, "Ana").Press(kOk).Type(kName, "Ivo").Type(kCity, "Pula").Press(kOk).Close();
  EXPECT_EQ(Run({.insertAction = 3}), ResponseDone);
  EXPECT_EQ(Stored(), (People{{"Ana", "Zagreb", 0}, {"Ivo", "Pula", 0}}));
  EXPECT_EQ(InBuffer(), (Person{"Ivo", "Pula", 0}));
  EXPECT_EQ(form->LASTINSERTEDPOSITION, "2");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Count("CancelInsert"), row.cancelCalls);
  EXPECT_EQ(form->primed, 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeepInsertingTest,
                         ::testing::Values(KeepInsertingRow{"Undone", {}, 1},
                                           KeepInsertingRow{"RefusedOnce", {1}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that takes no further record after an insert has the form closed; the record it added
// still makes the form answer done, and is read back into the buffer.
TEST_F(RecordFormTest, AFileThatCanPrimeNoFurtherRecordClosesTheFormAsDone) {
  display->Type(kName, "Ana").Press(kOk).Type(kName, "Ivo").Press(kOk);
  form = std::make_unique<PersonForm>(*window, FormSettings{.insertAction = 3}, buffer);
  form->ERRORS = &reporter;
  form->PRIMARY = &relation;
  // From the first completion on, the file is read-only: the add still goes through, but no
  // further record can be primed.
  form->beforeCompletion = [this] { people.ACCESSMODE = rt::kOpenDenyWrite; };
  EXPECT_EQ(form->Execute(), ResponseDone);
  EXPECT_EQ(Stored(), (People{{"Ana", "Zagreb", 0}}));
  EXPECT_EQ(InBuffer(), (Person{"Ana", "Zagreb", 0}));
  EXPECT_EQ(form->primed, 1);  // only the record PrepareUpdate primed
  EXPECT_EQ(Count("CancelInsert"), 1u);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RecordFormTest, InsertAction0StaysOpenAndAddsTheSameRecordAgain) {
  display->Answer(rt::ButtonNo);
  display->Type(kName, "Ana").Press(kOk).Press(kOk).Close();
  // The record was added, yet nothing marks the form as done: closing it asks about the values
  // still in the form, and No closes it as cancelled.
  EXPECT_EQ(Run({.insertAction = 0}), ResponseCancelled);
  EXPECT_EQ(Stored(), (People{{"Ana", "", 0}, {"Ana", "", 0}}));
  EXPECT_EQ(Shown(), Boxes{kSaveRecord});
  EXPECT_EQ(form->primed, 0);
}

TEST_F(RecordFormTest, AFailedAddKeepsTheFormOpenForAnotherTry) {
  faults_->FailNext(Op::Add, rt::ErrAccessDenied);
  display->Type(kName, "Ana").Press(kOk).Press(kOk);
  EXPECT_EQ(Run({.insertAction = 2}), ResponseDone);
  EXPECT_EQ(Stored(), (People{{"Ana", "Zagreb", 0}}));
  EXPECT_EQ(Captions(), std::vector<std::string>{"Record Insert Error"});
  EXPECT_EQ(display->FocusChanges(), (std::vector<std::int32_t>{kName, kName}));
}

TEST_F(RecordFormTest, InsertsPutRelatedFilesBackToTheirSnapshots) {
  char memo[8];
  std::memcpy(memo, "memo 1  ", 8);
  auto notesDriver = std::make_unique<rt::InMemoryFileDriver>(rt::InMemoryFileDriver::Layout{});
  rt::DataFile notesFile(memo, 8, std::move(notesDriver));
  FileController notes;
  notes.Start(notesFile);
  notes.REPORTER = &reporter;
  std::vector<std::string> afterInsert;
  display->Type(kName, "Ana").Press(kOk).Type(kName, "Ivo").Press(kOk).Close();
  form = std::make_unique<PersonForm>(*window, FormSettings{.insertAction = 3}, buffer);
  form->ERRORS = &reporter;
  form->PRIMARY = &relation;
  form->FILES = rt::QueueNew<FileSnapshotRecord>();
  form->FILES->buffer = {&notes, 0};
  rt::QueueAdd(*form->FILES);
  // The related record is edited along with each insert.
  form->beforeCompletion = [&memo] { std::memcpy(memo, "edited  ", 8); };
  form->afterCompletion = [&] { afterInsert.emplace_back(memo, 8); };
  EXPECT_EQ(form->Execute(), ResponseDone);
  EXPECT_EQ(afterInsert, (std::vector<std::string>{"memo 1  ", "memo 1  "}));
  EXPECT_EQ(form->FILES, nullptr);
  EXPECT_EQ(rt::QueueCount(*notes.BUFFERSAVES), 0);  // discarded by Teardown
  notes.Stop();
}

TEST_F(RecordFormTest, AChangedRecordIsWrittenWithTheHistoryFlag) {
  for (std::int32_t historyKey : {0, 300}) {
    relation.calls.clear();
    Current(kAna);
    display->Type(kCity, "Rijeka").Press(kOk);
    EXPECT_EQ(Run({.request = RequestChange, .historyKey = historyKey}), ResponseDone);
    EXPECT_EQ(Stored().back(), (Person{"Ana", "Rijeka", 30}));
    EXPECT_EQ(relation.calls,
              (std::vector<std::string>{"PrepareRelation",
                                        "UpdateRecord " + std::to_string(historyKey ? 1 : 0)}));
  }
  EXPECT_TRUE(Shown().empty());
}

// A change form completed without a change writes nothing; it is done only on a toolbar form
// with no record navigation pending.
struct UnchangedRow {
  const char* name;
  bool toolbar;
  std::int32_t navigation;
  std::int32_t response;
};

class UnchangedTest : public RecordFormTest, public ::testing::WithParamInterface<UnchangedRow> {};

TEST_P(UnchangedTest, CompletingWithoutAChange) {
  const UnchangedRow& row = GetParam();
  ToolbarDispatcher toolbar;
  std::int32_t navigation = row.navigation;
  Current(kAna);
  display->Press(kOk);
  EXPECT_EQ(Run({.request = RequestChange}, row.toolbar ? &toolbar : nullptr, &navigation),
            row.response);
  EXPECT_EQ(Count("UpdateRecord 0"), 0u);
  EXPECT_EQ(Stored(), People{kAna});
  EXPECT_TRUE(Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, UnchangedTest,
                         ::testing::Values(UnchangedRow{"NoToolbar", false, 0, ResponseCancelled},
                                           UnchangedRow{"Toolbar", true, 0, ResponseDone},
                                           UnchangedRow{"NavigationPending", true, 4,
                                                        ResponseCancelled}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed write: 1 from UpdateRecord asks whether to try again; any other failure goes back to
// the form without a question. Closing a form that still holds the change asks to save it.
struct UpdateFailureRow {
  const char* name;
  std::int32_t failure;
  std::vector<std::int32_t> answers;
  std::int32_t response;
  Boxes boxes;
  std::size_t writes;
  std::string city;
  bool backToForm;  // the focus went back to the first field after the failure
};

class UpdateFailureTest : public RecordFormTest,
                          public ::testing::WithParamInterface<UpdateFailureRow> {};

TEST_P(UpdateFailureTest, ARetryIsOfferedForARetryableFailure) {
  const UpdateFailureRow& row = GetParam();
  Current(kAna);
  faults_->FailNext(Op::Put, row.failure);
  for (std::int32_t answer : row.answers) display->Answer(answer);
  display->Type(kCity, "Rijeka").Press(kOk).Close();
  EXPECT_EQ(Run({.request = RequestChange}), row.response);
  EXPECT_EQ(Shown(), row.boxes);
  EXPECT_EQ(Count("UpdateRecord 0"), row.writes);
  EXPECT_EQ(Stored().back().city, row.city);
  EXPECT_EQ(display->FocusChanges(), std::vector<std::int32_t>(row.backToForm ? 2 : 1, kName));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateFailureTest,
    ::testing::Values(UpdateFailureRow{"Yes",
                                       rt::ErrAccessDenied,
                                       {rt::ButtonYes},
                                       ResponseDone,
                                       {kUpdateError},
                                       2,
                                       "Rijeka",
                                       false},
                      UpdateFailureRow{"No",
                                       rt::ErrAccessDenied,
                                       {rt::ButtonNo, rt::ButtonNo},
                                       ResponseCancelled,
                                       {kUpdateError, kSaveRecord},
                                       1,
                                       "Split",
                                       false},
                      UpdateFailureRow{"Cancel",
                                       rt::ErrAccessDenied,
                                       {rt::ButtonCancel, rt::ButtonNo},
                                       ResponseCancelled,
                                       {kUpdateError, kSaveRecord},
                                       1,
                                       "Split",
                                       true},
                      // A box closed without a button goes back to the form, as Cancel does.
                      UpdateFailureRow{"Closed",
                                       rt::ErrAccessDenied,
                                       {0, rt::ButtonNo},
                                       ResponseCancelled,
                                       {kUpdateError, kSaveRecord},
                                       1,
                                       "Split",
                                       true},
                      UpdateFailureRow{"NotRetryable",
                                       rt::ErrNoRecord,
                                       {rt::ButtonNo},
                                       ResponseCancelled,
                                       {kSaveRecord},
                                       1,
                                       "Split",
                                       true}),
    [](const auto& info) { return std::string(info.param.name); });

// DELETEACTION 2 and 4 delete before the form is used, which then never opens.
struct EarlyDeleteRow {
  const char* name;
  std::uint8_t deleteAction;
  bool fails;
  std::string call;
  std::int32_t response;
};

class EarlyDeleteTest : public RecordFormTest,
                        public ::testing::WithParamInterface<EarlyDeleteRow> {};

TEST_P(EarlyDeleteTest, DeletesInPrepareUpdate) {
  const EarlyDeleteRow& row = GetParam();
  Current(kAna);
  if (row.fails) faults_->FailNext(Op::Delete, rt::ErrAccessDenied);
  EXPECT_EQ(Run({.request = RequestDelete, .deleteAction = row.deleteAction}), row.response);
  EXPECT_EQ(relation.calls, (std::vector<std::string>{"PrepareRelation", row.call}));
  EXPECT_EQ(Stored().size(), row.fails ? 1u : 0u);
  EXPECT_EQ(std::count(display->Log().begin(), display->Log().end(), "open Person"), 0);
  EXPECT_TRUE(Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EarlyDeleteTest,
    ::testing::Values(EarlyDeleteRow{"Action2", 2, false, "DeleteRecord 1", ResponseDone},
                      EarlyDeleteRow{"Action4", 4, false, "DeleteRecord 0", ResponseDone},
                      EarlyDeleteRow{"Action2Fails", 2, true, "DeleteRecord 1", ResponseCancelled}),
    [](const auto& info) { return std::string(info.param.name); });

// Any other DELETEACTION deletes when the form is completed, and offers a retry when it fails.
struct CompletedDeleteRow {
  const char* name;
  std::uint8_t deleteAction;
  bool fails;
  std::vector<std::int32_t> answers;
  std::int32_t response;
  std::size_t deletes;
  std::size_t left;
  bool backToForm;  // the focus went back to the first field after the question
};

class CompletedDeleteTest : public RecordFormTest,
                            public ::testing::WithParamInterface<CompletedDeleteRow> {};

TEST_P(CompletedDeleteTest, DeletesOnCompletion) {
  const CompletedDeleteRow& row = GetParam();
  Current(kAna);
  if (row.fails) faults_->FailNext(Op::Delete, rt::ErrAccessDenied);
  for (std::int32_t answer : row.answers) display->Answer(answer);
  display->Press(kOk).Close();
  EXPECT_EQ(Run({.request = RequestDelete, .deleteAction = row.deleteAction}), row.response);
  EXPECT_EQ(Count("DeleteRecord 0"), row.deletes);  // a retry hands the same flag
  EXPECT_EQ(Stored().size(), row.left);
  EXPECT_EQ(Shown(), row.fails ? Boxes{kDeleteError} : Boxes{});
  EXPECT_EQ(display->FocusChanges(), std::vector<std::int32_t>(row.backToForm ? 2 : 1, kName));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CompletedDeleteTest,
    ::testing::Values(
        CompletedDeleteRow{"Action0", 0, false, {}, ResponseDone, 1, 0, false},
        CompletedDeleteRow{"Action3", 3, false, {}, ResponseDone, 1, 0, false},
        CompletedDeleteRow{"RetryYes", 0, true, {rt::ButtonYes}, ResponseDone, 2, 0, false},
        CompletedDeleteRow{"RetryNo", 0, true, {rt::ButtonNo}, ResponseCancelled, 1, 1, false},
        CompletedDeleteRow{
            "RetryCancel", 0, true, {rt::ButtonCancel}, ResponseCancelled, 1, 1, true},
        // A box closed without a button goes back to the form, as Cancel does.
        CompletedDeleteRow{"RetryClosed", 0, true, {0}, ResponseCancelled, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Close requests on a change form, by CANCELACTION and whether the record was changed.
struct CloseRow {
  const char* name;
  std::uint8_t cancelAction;
  bool change;
  bool pressDone;  // concluded as done before the close
  std::vector<std::int32_t> answers;
  std::int32_t response;
  Boxes boxes;
  std::string city;       // stored afterwards
  std::size_t refocused;  // focus given back to the first field
};

class CloseRequestTest : public RecordFormTest, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(CloseRequestTest, GuardsUnsavedChanges) {
  const CloseRow& row = GetParam();
  Current(kAna);
  for (std::int32_t answer : row.answers) display->Answer(answer);
  if (row.change) display->Type(kCity, "Rijeka");
  if (row.pressDone) display->Press(kDone);
  display->Close();
  EXPECT_EQ(Run({.request = RequestChange, .cancelAction = row.cancelAction}), row.response);
  EXPECT_EQ(Shown(), row.boxes);
  EXPECT_EQ(Stored(), (People{{"Ana", row.city, 30}}));
  EXPECT_EQ(display->FocusChanges(), std::vector<std::int32_t>(1 + row.refocused, kName));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CloseRequestTest,
    ::testing::Values(CloseRow{"Action0", 0, true, false, {}, ResponseCancelled, {}, "Split", 0},
                      CloseRow{"Action1Saves", 1, true, false, {}, ResponseDone, {}, "Rijeka", 0},
                      CloseRow{"Action2Yes",
                               2,
                               true,
                               false,
                               {rt::ButtonYes},
                               ResponseCancelled,
                               {kChangesLost},
                               "Split",
                               0},
                      CloseRow{"Action2NoKeepsOpen",
                               2,
                               true,
                               false,
                               {rt::ButtonNo, rt::ButtonYes},
                               ResponseCancelled,
                               {kChangesLost, kChangesLost},
                               "Split",
                               1},
                      CloseRow{"Action3Yes",
                               3,
                               true,
                               false,
                               {rt::ButtonYes},
                               ResponseDone,
                               {kSaveRecord},
                               "Rijeka",
                               0},
                      CloseRow{"Action3No",
                               3,
                               true,
                               false,
                               {rt::ButtonNo},
                               ResponseCancelled,
                               {kSaveRecord},
                               "Split",
                               0},
                      CloseRow{"Action3CancelKeepsOpen",
                               3,
                               true,
                               false,
                               {rt::ButtonCancel, rt::ButtonNo},
                               ResponseCancelled,
                               {kSaveRecord, kSaveRecord},
                               "Split",
                               1},
                      // A box closed without a button keeps the changes, as Cancel does.
                      CloseRow{"Action3ClosedKeepsOpen",
                               3,
                               true,
                               false,
                               {0, rt::ButtonNo},
                               ResponseCancelled,
                               {kSaveRecord, kSaveRecord},
                               "Split",
                               1},
                      CloseRow{"Unchanged", 3, false, false, {}, ResponseCancelled, {}, "Split", 0},
                      CloseRow{"AlreadyDone", 3, true, true, {}, ResponseDone, {}, "Split", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A window without a record relation has nothing to prepare: its owner's mistake, reported as a
// program error rather than followed into a null relation.
TEST(RecordFormWithoutRelationTest, PrepareUpdateIsAProgramError) {
  WindowController c;
  c.REQUEST = RequestInsert;
  EXPECT_EQ(c.PrepareUpdate(), VerdictProgram);
  EXPECT_EQ(c.RESPONSE, 0);
  EXPECT_EQ(c.SAVED, 0);
}

}  // namespace
}  // namespace record_form_test
