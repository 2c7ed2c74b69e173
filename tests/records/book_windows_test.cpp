// The list window and the book form as a user drives them: insert, change and delete through the
// form opened from the list, the questions on the way, and the list filled again afterwards.

#include "records/book_form.h"
#include "runtime/gui/codes.h"
#include "tests/records/records_fixture.h"
#include "window/requests.h"

namespace records_test {
namespace {

using rt::ButtonNo;
using rt::ButtonYes;

const Book kOdyssey{"The Odyssey", "Homer", 560, "2026-03-14", "Poetry", "Read aloud.\nBook 9!"};
const Book kDune{"Dune", "Frank Herbert", 412, "", "Fiction", ""};

TEST_P(RecordsTest, ABookTypedIntoANewFormIsStoredAndListed) {
  display->In("Books").Press(kInsertButton);
  display->In("New Book")
      .Type(kTitleEntry, "The Odyssey")
      .Type(kAuthorEntry, "Homer")
      .Type(kPagesEntry, "560")
      .Type(kFinishedEntry, "2026-03-14")
      .NewSelection(kGenreList, 3)
      .Type(kNoteText, "Read aloud.\nBook 9!")
      .Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(Stored(), std::vector<Book>{kOdyssey});
  // The missing file was made and shown empty; the new book is listed once the form closed.
  EXPECT_EQ(ListFillings(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(BoxCaptions().empty());
  EXPECT_EQ(AppResponse, ResponseCancelled);  // the list was closed, not concluded
}

TEST_P(RecordsTest, AChangedFieldIsWrittenOverTheSelectedBook) {
  Seed({kDune, kOdyssey});
  // The list is in title order: Dune, then The Odyssey.
  display->In("Books").NewSelection(kBookList, 2).Press(kChangeButton);
  display->In("Change Book").Type(kAuthorEntry, "Homer (tr. Emily Wilson)").Press(kOkButton);
  display->In("Books").Press(kCloseButton);
  BookListProc(*books);

  Book changed = kOdyssey;
  changed.author = "Homer (tr. Emily Wilson)";
  EXPECT_EQ(Stored(), (std::vector<Book>{kDune, changed}));
  EXPECT_EQ(ListFillings(), (std::vector<int>{2, 2}));
  EXPECT_EQ(AppResponse, ResponseDone);
}

TEST_P(RecordsTest, DeletingAsksFirstAndNoKeepsTheBook) {
  Seed({kDune, kOdyssey});
  display->In("Books").NewSelection(kBookList, 2).Press(kDeleteButton);
  display->In("Delete Book").Press(kOkButton).Answer(ButtonNo).Press(kCancelButton);
  display->In("Books").Press(kDeleteButton);
  display->In("Delete Book").Press(kOkButton).Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Confirm Delete", "Confirm Delete"}));
  EXPECT_EQ(Stored(), std::vector<Book>{kDune});
  // The cancelled delete kept The Odyssey selected, so the second delete took it.
  EXPECT_EQ(ListFillings(), (std::vector<int>{2, 2, 1}));
}

TEST_P(RecordsTest, AFormWithoutATitleIsNotSaved) {
  display->In("Books").Press(kInsertButton);
  display->In("New Book")
      .Type(kAuthorEntry, "Anonymous")
      .Press(kOkButton)
      .Press(kCancelButton)
      .Answer(ButtonNo);  // "Save Record": no, drop it
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(display->Beeps().size(), 1u);
  EXPECT_EQ(display->FocusChanges().back(), kTitleEntry);
  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Save Record"});
}

TEST_P(RecordsTest, ADayThatDoesNotExistIsRefusedWithItsText) {
  display->In("Books").Press(kInsertButton);
  display->In("New Book")
      .Type(kTitleEntry, "Dune")
      .Type(kFinishedEntry, "2026-02-30")
      .Press(kOkButton)
      .Answer(rt::ButtonOk)
      .Type(kFinishedEntry, "2026-02-28")
      .Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  EXPECT_EQ(display->MessageBoxes()[0].caption, "Date Finished");
  EXPECT_NE(display->MessageBoxes()[0].text.find("\"2026-02-30\" is not a date"),
            std::string::npos);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].finished, "2026-02-28");
}

TEST_P(RecordsTest, TheHistoryKeyRecallsWhatTheLastFormSaved) {
  display->In("Books").Press(kInsertButton);
  display->In("New Book").Type(kTitleEntry, "Dune").Type(kAuthorEntry, "Frank Herbert");
  display->Press(kOkButton);
  display->In("Books").Press(kInsertButton);
  // The title has the focus when the form opens; F2 there, then the recall button in the author.
  display->In("New Book")
      .Key(kHistoryKey)
      .Focus(kAuthorEntry)
      .Press(kRecallButton)
      .Type(kTitleEntry, "Dune Messiah")
      .Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].title, "Dune Messiah");
  EXPECT_EQ(stored[1].author, "Frank Herbert");
}

TEST_P(RecordsTest, ChangeAndDeleteOnAnEmptyListSayThereIsNothingToDo) {
  display->In("Books").Press(kChangeButton).Answer(rt::ButtonOk).Press(kDeleteButton);
  display->Answer(rt::ButtonOk).Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"No Records", "No Records"}));
  // No form was opened.
  for (const auto& w : display->Windows()) EXPECT_EQ(w.definition.caption, "Books");
}

INSTANTIATE_TEST_SUITE_P(Drivers, RecordsTest, ::testing::Values(Storage::Memory, Storage::Sqlite));

// Failed writes, made to happen by the in-memory driver: the form offers to try again.
class FailedWriteTest : public RecordsTest {};

TEST_P(FailedWriteTest, AFailedChangeIsTriedAgainOnYes) {
  Seed({kDune});
  memory->FailNext(rt::InMemoryFileDriver::Operation::Put, rt::ErrAccessDenied);
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kPagesEntry, "896").Press(kOkButton).Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Record Update Error"});
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].pages, 896);
}

TEST_P(FailedWriteTest, AFailedDeleteIsTriedAgainOnYes) {
  Seed({kDune});
  memory->FailNext(rt::InMemoryFileDriver::Operation::Delete, rt::ErrAccessDenied);
  display->In("Books").Press(kDeleteButton);
  display->In("Delete Book").Press(kOkButton).Answer(ButtonYes).Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Confirm Delete", "Record Delete Error"}));
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(ListFillings(), (std::vector<int>{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Memory, FailedWriteTest, ::testing::Values(Storage::Memory));

}  // namespace
}  // namespace records_test
