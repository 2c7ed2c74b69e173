// The list window and the book form as a user drives them: insert, change and delete through the
// form opened from the list, the questions on the way, and the list filled again afterwards.

#include <cstdio>
#include <functional>
#include <future>
#include <thread>

#include "records/book_form.h"
#include "runtime/data/faulty_file_driver.h"
#include "runtime/data/transaction.h"
#include "runtime/display/codes.h"
#include "runtime/program/program.h"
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

TEST_P(RecordsTest, AFormWithoutATitleSaysSoAndIsNotSaved) {
  display->In("Books").Press(kInsertButton);
  display->In("New Book")
      .Type(kAuthorEntry, "Anonymous")
      .Press(kOkButton)
      .Answer(rt::ButtonOk)
      .Press(kCancelButton)
      .Answer(ButtonYes);  // "Changes will be lost!": yes, drop them
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Title Missing", "Changes will be lost!"}));
  EXPECT_NE(display->MessageBoxes()[0].text.find("Every book needs a title."), std::string::npos);
  EXPECT_EQ(display->MessageBoxes()[1].text, "Are you sure you want to cancel?");
  EXPECT_EQ(display->FocusChanges().back(), kTitleEntry);
}

// Escape leaves a form as Cancel does: at once when nothing was typed, else only when the user
// agrees that the changes will be lost.
TEST_P(RecordsTest, EscapeLeavesTheFormAskingFirstWhenSomethingWasTyped) {
  struct Case {
    std::int32_t button;  // that opens the form
    const char* form;
    std::int32_t entry;  // that is typed into
    std::string typed;   // empty = nothing typed
  };
  const Case cases[] = {
      {kInsertButton, "New Book", kAuthorEntry, ""},
      {kInsertButton, "New Book", kAuthorEntry, "Homer"},
      {kChangeButton, "Change Book", kAuthorEntry, ""},
      {kChangeButton, "Change Book", kAuthorEntry, "F. Herbert"},
      {kChangeButton, "Change Book", kPagesEntry, "abc"},  // changes nothing, but was typed
      {kDeleteButton, "Delete Book", kAuthorEntry, ""},
  };
  Seed({kDune});
  std::vector<std::string> asked;
  for (const Case& c : cases) {
    display->In("Books").Press(c.button);
    display->In(c.form);
    if (!c.typed.empty()) {
      display->Type(c.entry, c.typed);
      asked.push_back(std::string(c.form) + ": Changes will be lost!");
    }
    display->Key(rt::KeyEscape).Answer(ButtonYes);
  }
  display->In("Books").Close();
  BookListProc(*books);

  // Each form closed on its Escape: the boxes came from the forms that held typing.
  std::vector<std::string> boxes;
  std::string form;
  for (const auto& line : display->Log()) {
    if (line.rfind("open ", 0) == 0) form = line.substr(5);
    if (line.rfind("box ", 0) == 0) boxes.push_back(form + ": " + line.substr(4));
  }
  EXPECT_EQ(boxes, asked);
  EXPECT_EQ(Stored(), std::vector<Book>{kDune});
  EXPECT_EQ(display->Windows().size(), 1 + std::size(cases));
}

// Escape after typing, and No to the question: the form stays with what was typed, and saves it.
TEST_P(RecordsTest, EscapeAnsweredNoKeepsTheTyping) {
  display->In("Books").Press(kInsertButton);
  display->In("New Book").Type(kTitleEntry, "Dune").Key(rt::KeyEscape).Answer(ButtonNo);
  display->In("New Book").Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Changes will be lost!"});
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].title, "Dune");
}

// Pages are a whole number from 0 to 100,000, empty for none; anything else is told with the
// range and not saved, and the form stays on the pages for the user to correct them.
TEST_P(RecordsTest, PagesMustBeAWholeNumberInRange) {
  struct Case {
    const char* typed;
    std::int32_t stored;  // -1: refused
  };
  const Case cases[] = {
      {"560", 560}, {" 42 ", 42}, {"", 0},        {"0", 0},    {"0100", 100}, {"100000", 100000},
      {"abc", -1},  {"-5", -1},   {"100001", -1}, {"12x", -1}, {"1.5", -1},   {"99999999999", -1},
  };
  std::vector<Book> expected;
  std::size_t refused = 0;
  for (const Case& c : cases) {
    const std::string title = std::string("Pages '") + c.typed + "'";
    display->In("Books").Press(kInsertButton);
    display->In("New Book").Type(kTitleEntry, title).Type(kPagesEntry, c.typed).Press(kOkButton);
    Book book{title, "", c.stored, "", "Fiction", ""};
    if (c.stored < 0) {
      ++refused;
      display->Answer(rt::ButtonOk).Type(kPagesEntry, "7").Press(kOkButton);
      book.pages = 7;
    }
    expected.push_back(book);
  }
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(Stored(), expected);
  ASSERT_EQ(display->MessageBoxes().size(), refused);
  for (const auto& box : display->MessageBoxes()) {
    EXPECT_EQ(box.caption, "Range Error");
    EXPECT_EQ(box.text, "The value of Pages must be between 0 and 100000.");
  }
}

// The list's keys: Enter and a double-click on a book open its Change form, Delete its Delete
// form, each as the button does.
TEST_P(RecordsTest, TheListsKeysOpenTheFormsOfTheSelectedBook) {
  Seed({kDune, kOdyssey});
  display->In("Books").NewSelection(kBookList, 2).Key(rt::KeyEnter);
  display->In("Change Book").Type(kAuthorEntry, "Homer (tr. Emily Wilson)").Press(kOkButton);
  display->In("Books").NewSelection(kBookList, 1).Key(rt::KeyMouseLeftTwice);
  display->In("Change Book").Press(kCancelButton);
  display->In("Books").Key(rt::KeyDelete);
  display->In("Delete Book").Press(kOkButton).Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  std::vector<std::string> opened;
  for (const auto& w : display->Windows()) opened.push_back(w.definition.caption);
  EXPECT_EQ(opened,
            (std::vector<std::string>{"Books", "Change Book", "Change Book", "Delete Book"}));
  Book changed = kOdyssey;
  changed.author = "Homer (tr. Emily Wilson)";
  EXPECT_EQ(Stored(), std::vector<Book>{changed});  // Dune, selected by the double-click, went
  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Confirm Delete"});
}

// The delete form shows the book and nothing in it can be changed or recalled.
TEST_P(RecordsTest, TheDeleteFormShowsTheBookReadOnly) {
  Seed({kDune});
  display->In("Books").Press(kDeleteButton);
  display->In("Delete Book").Press(kCancelButton);
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Press(kCancelButton);
  display->In("Books").Close();
  BookListProc(*books);

  for (const auto& w : display->Windows()) {
    if (w.definition.caption == "Books") continue;
    SCOPED_TRACE(w.definition.caption);
    const bool deleting = w.definition.caption == "Delete Book";
    bool recall = false;
    for (const auto& control : w.definition.controls) {
      recall = recall || control.number == kRecallButton;
      const bool holdsValue = control.type == rt::CtlEntry || control.type == rt::CtlText ||
                              control.type == rt::CtlList;
      if (holdsValue) {
        EXPECT_EQ(control.readOnly, deleting) << "control " << control.number;
      }
    }
    EXPECT_EQ(recall, !deleting);
  }
  const auto& log = display->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "text " + std::to_string(kTitleEntry) + " Dune"),
            log.end());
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

TEST_P(RecordsTest, AFileOfManyBooksShowsTheChosenOnesAndKeepsAChangedOneSelected) {
  // Added in the reverse of their title order, so that record order is no help.
  std::vector<Book> many;
  for (int i = 199; i >= 0; --i) {
    char title[16];
    std::snprintf(title, sizeof title, "Book %03d", i);
    many.push_back({title, "Author " + std::to_string(i), i, "", "Fiction", ""});
  }
  Seed(many);
  display->In("Books").NewSelection(kBookList, 150).Press(kChangeButton);
  display->In("Change Book").Type(kTitleEntry, "Book 010a").Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  // The form showed the book of the chosen row, and the list selects it in its new place.
  const auto& log = display->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "text " + std::to_string(kTitleEntry) + " Book 149"),
            log.end());
  EXPECT_EQ(ListFillings(), (std::vector<int>{200, 200}));
  const auto* list = display->List("Books", kBookList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->selection, 12);  // after Book 000 to Book 010
  ASSERT_GE(list->top, 1);
  ASSERT_LE(list->top, 12);
  EXPECT_EQ(list->rows[static_cast<std::size_t>(12 - list->top)],
            "Book 010a\tAuthor 149\t\tFiction");
  EXPECT_EQ(list->rows.front(), "Book 000\tAuthor 0\t\tFiction");
}

// A larger window gives its room to the list: it shows more books, where a window back at its
// first size shows as many as before.
TEST_P(RecordsTest, AResizedListWindowGivesTheListItsRoom) {
  std::vector<Book> many;
  for (int i = 0; i < 100; ++i)
    many.push_back({"Book " + std::to_string(100 + i), "", 0, "", "", ""});
  Seed(many);
  const auto shown = [this] { return display->List("Books", kBookList)->rows.size(); };
  std::vector<std::size_t> rows;
  display->In("Books").Meanwhile([&] { rows.push_back(shown()); });
  display->Resize(960, 660).Meanwhile([&] { rows.push_back(shown()); });
  display->Resize(480, 331).Meanwhile([&] { rows.push_back(shown()); }).Close();
  BookListProc(*books);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], 18u);  // 152 dialog units: 19 lines, the headings' one among them
  EXPECT_GT(rows[1], 2 * rows[0]);
  EXPECT_EQ(rows[2], rows[0]);
}

// A click on a column heading sorts the list by that column (again: the other way), marked letters
// with their base letters rather than after Z; the find field narrows the list to the books whose
// title or author hold what is typed, case and accents aside, and the count line says how many of
// how many are shown. The selected book stays selected, and Change opens the book its row shows.
TEST_P(RecordsTest, HeadingsSortTheListAndTheFindFieldNarrowsIt) {
  Seed({{"Zlatarovo zlato", "August Šenoa", 380, "2024-05-06", "Fiction", ""},
        {"Dune", "Frank Herbert", 412, "", "Fiction", ""},
        {"Čarobnjak iz Oza", "L. Frank Baum", 160, "2025-01-02", "Children's", ""},
        kOdyssey});
  display->In("Books").NewSelection(kBookList, 4);  // Zlatarovo zlato, last by title
  display->In("Books").PressHeading(kBookList, 2).PressHeading(kBookList, 2);
  display->In("Books").Type(kFindEntry, "FRANK").Press(kChangeButton);
  display->In("Change Book").Press(kCancelButton);
  display->In("Books").Type(kFindEntry, "car").Type(kFindEntry, "").Close();
  BookListProc(*books);

  const auto logged = [&](const std::string& prefix) {
    std::vector<std::string> lines;
    for (const auto& line : display->Log()) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
  };
  EXPECT_EQ(ListFillings(), (std::vector<int>{4, 4, 4, 2, 2, 1, 4}));
  EXPECT_EQ(logged("text " + std::to_string(kCountPrompt) + " "),
            (std::vector<std::string>{"4 books", "4 books", "4 books", "2 of 4 books",
                                      "2 of 4 books", "1 of 4 books", "4 books"}));
  // The headings mark the column the list is sorted by and the way it goes.
  EXPECT_EQ(logged("sorted " + std::to_string(kBookList) + " "),
            (std::vector<std::string>{"1 up", "2 up", "2 down"}));
  // The first row is selected at first; the user's choice, Zlatarovo zlato, stays selected: first
  // by author (August Šenoa), then last the other way.
  const auto selections = logged("select " + std::to_string(kBookList) + " ");
  ASSERT_GE(selections.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(selections.begin(), selections.begin() + 3),
            (std::vector<std::string>{"1", "1", "4"}));
  // Narrowed to Frank, authors the other way (L. Frank Baum, Frank Herbert), the row that took the
  // place of the book no longer listed is selected, and Change opens its book. Emptied, the find
  // field gives every book back, still by author the other way.
  EXPECT_EQ(selections.size(), 7u);
  EXPECT_EQ(selections.at(3), "2");
  EXPECT_NE(std::find(display->Log().begin(), display->Log().end(),
                      "text " + std::to_string(kTitleEntry) + " Dune"),
            display->Log().end());
  EXPECT_TRUE(BoxCaptions().empty());
  const auto* list = display->List("Books", kBookList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rows, (std::vector<std::string>{
                            "Čarobnjak iz Oza\tL. Frank Baum\t2025-01-02\tChildren's",
                            "The Odyssey\tHomer\t2026-03-14\tPoetry",
                            "Dune\tFrank Herbert\t\tFiction",
                            "Zlatarovo zlato\tAugust Šenoa\t2024-05-06\tFiction",
                        }));
}

// A row the list cannot read as it paints (a damaged file) shows blank, and then the file's error
// is shown once and the run ends, as when the books cannot be counted.
TEST_P(RecordsTest, ARowTheListCannotReadEndsTheRunWithTheFilesError) {
  auto faulty = std::make_unique<rt::FaultyFileDriver>(MakeDriver());
  rt::FaultyFileDriver* faults = faulty.get();
  books = std::make_unique<BookFile>(std::move(faulty), "books", *AppErrors);
  Seed({kDune, kOdyssey});
  // Every read of the books fails, as reads of a damaged page do.
  for (int i = 0; i < 64; ++i) {
    faults->FailNextWithDriverError(rt::FaultyFileDriver::Operation::ReadRange, "11",
                                    "database disk image is malformed");
  }
  std::vector<std::string> halts;
  rt::SetProcessEnd([&halts](std::int32_t, const std::string& text) { halts.push_back(text); });
  display->In("Books").Close();
  BookListProc(*books);
  rt::ResetProcessEnd();

  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"File Load Error"});
  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  EXPECT_NE(display->MessageBoxes()[0].text.find("database disk image is malformed"),
            std::string::npos);
  EXPECT_EQ(halts, std::vector<std::string>{"File Load Error"});
}

INSTANTIATE_TEST_SUITE_P(Drivers, RecordsTest, ::testing::Values(Storage::Memory, Storage::Sqlite));

// Failed writes, made to happen by the fault injector over the books' driver: the form offers to
// try again.
class FailedWriteTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    auto wrapped = std::make_unique<rt::FaultyFileDriver>(MakeDriver());
    faults = wrapped.get();
    books = std::make_unique<BookFile>(std::move(wrapped), "books", *AppErrors);
  }
  rt::FaultyFileDriver* faults = nullptr;
};

TEST_P(FailedWriteTest, AFailedChangeIsTriedAgainOnYes) {
  Seed({kDune});
  faults->FailNext(rt::FaultyFileDriver::Operation::Put, rt::ErrAccessDenied);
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
  faults->FailNext(rt::FaultyFileDriver::Operation::Delete, rt::ErrAccessDenied);
  display->In("Books").Press(kDeleteButton);
  display->In("Delete Book").Press(kOkButton).Answer(ButtonYes).Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Confirm Delete", "Record Delete Error"}));
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(ListFillings(), (std::vector<int>{1, 0}));
}

// The driver's answer that another program changed the record (as the fault injector gives it
// here): the form reads the record again, and the typing comes back with the history key.
TEST_P(FailedWriteTest, AChangeTheDriverFindsChangedByAnotherProgramIsRecalled) {
  Seed({kDune});
  faults->FailNext(rt::FaultyFileDriver::Operation::Put, rt::ErrRecordChanged);
  display->In("Books").Press(kChangeButton);
  display->In("Change Book")
      .Type(kPagesEntry, "896")
      .Press(kOkButton)
      .Focus(kPagesEntry)
      .Key(kHistoryKey)
      .Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Record Was Not Updated"});
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].pages, 896);
}

// A record another station holds (as the fault injector answers the hold here) is not written:
// the user is told, the form stays open with the typing, and a second save writes it.
TEST_P(FailedWriteTest, AChangeOfARecordHeldElsewhereIsToldAndWrittenOnTheNextSave) {
  Seed({kDune});
  faults->FailNext(rt::FaultyFileDriver::Operation::SetStateValue, rt::ErrRecordHeld);
  faults->FailNext(rt::FaultyFileDriver::Operation::Put, rt::ErrAccessDenied);
  display->In("Books").Press(kChangeButton);
  display->In("Change Book")
      .Type(kPagesEntry, "896")
      .Press(kOkButton)
      .Press(kOkButton)
      .Answer(ButtonNo);
  display->In("Books").Close();
  BookListProc(*books);

  // The held record took no write: the Put that fails comes at the second save, and the user
  // gives up there, the typing lost.
  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Record not read", "Record Update Error",
                                                     "Changes will be lost!"}));
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].pages, kDune.pages);
  EXPECT_EQ(rt::FileGetProperty(books->file, rt::PropRecordHeld, 0).Number(), 0)
      << "the hold ends with the write's frame";
}

INSTANTIATE_TEST_SUITE_P(Drivers, FailedWriteTest,
                         ::testing::Values(Storage::Memory, Storage::Sqlite));

// Another program works on the same file while a form is open: a second connection (to the same
// SQLite file, or over the same in-memory file), which changes or deletes the form's book between
// the form's read and its write.
class ConcurrentWorkTest : public RecordsTest {
 protected:
  // Does `work` to the book with this title as another program would, through a connection of
  // its own, when the window the script is addressed to next waits for input.
  void Meanwhile(const std::string& title, std::function<void(BookFile&)> work) {
    display->Meanwhile([this, title, work] {
      BookFile other(OtherConnection(), "books", *AppErrors);
      ASSERT_EQ(other.controller.EnsureOpen(UseNoTracking), VerdictGo);
      rt::FileSet(other.file);
      for (rt::FileNext(other.file); rt::RuntimeErrorCode() == rt::ErrNone;
           rt::FileNext(other.file)) {
        if (FieldText(other.record.TITLE) == title) break;
      }
      ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << "the other program finds no " << title;
      work(other);
      ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << "the other program's write failed";
    });
  }
  static void ChangePages(BookFile& other) {
    other.record.PAGES = 500;
    rt::FilePut(other.file);
  }
  static void Delete(BookFile& other) { rt::FileDelete(other.file); }

  // Whether the form showed this text in this control after the box with this caption.
  bool ShownAfterBox(const std::string& caption, std::int32_t control, const std::string& text) {
    const auto& log = display->Log();
    const auto box = std::find(log.begin(), log.end(), "box " + caption);
    return std::find(box, log.end(), "text " + std::to_string(control) + " " + text) != log.end();
  }
};

// The user is told, the form shows the other program's record, and the history key gives back
// what the user typed: saved again, it keeps the other program's change beside the user's.
TEST_P(ConcurrentWorkTest, AChangeAfterAnotherProgramsChangeShowsItAndRecallsTheTyping) {
  Seed({kDune});
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kAuthorEntry, "F. Herbert");
  Meanwhile("Dune", ChangePages);
  display->In("Change Book").Press(kOkButton).Focus(kAuthorEntry).Key(kHistoryKey).Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Record Was Not Updated"});
  EXPECT_EQ(display->MessageBoxes()[0].text.rfind("This record was changed by another station. "
                                                  "Those changes will now be displayed.",
                                                  0),
            0u);
  EXPECT_TRUE(ShownAfterBox("Record Was Not Updated", kPagesEntry, "500"));
  EXPECT_TRUE(ShownAfterBox("Record Was Not Updated", kAuthorEntry, "Frank Herbert"));
  Book both = kDune;
  both.author = "F. Herbert";
  both.pages = 500;
  EXPECT_EQ(Stored(), std::vector<Book>{both});
  EXPECT_EQ(AppResponse, ResponseCancelled);  // the list was closed, not concluded
}

TEST_P(ConcurrentWorkTest, AChangeOfABookAnotherProgramDeletedIsNotWritten) {
  Seed({kDune, kOdyssey});
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kPagesEntry, "896");
  Meanwhile("Dune", Delete);
  display->In("Change Book")
      .Press(kOkButton)
      .Answer(rt::ButtonOk)
      .Press(kCancelButton)
      .Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(),
            (std::vector<std::string>{"Record Was Not Updated", "Changes will be lost!"}));
  EXPECT_EQ(display->MessageBoxes()[0].text, "This record was changed by another station.");
  EXPECT_EQ(Stored(), std::vector<Book>{kOdyssey});
}

// A book another program deleted is gone, as the delete wanted: the user is told.
TEST_P(ConcurrentWorkTest, ADeleteOfABookAnotherProgramDeletedTellsTheUser) {
  Seed({kDune, kOdyssey});
  display->In("Books").Press(kDeleteButton);
  display->In("Delete Book");
  Meanwhile("Dune", Delete);
  display->Press(kOkButton).Answer(ButtonYes);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Confirm Delete", "Record Was Not Updated"}));
  EXPECT_EQ(Stored(), std::vector<Book>{kOdyssey});
}

// A book another program changed is shown as it is now and kept, unless the user deletes it again.
TEST_P(ConcurrentWorkTest, ADeleteOfABookAnotherProgramChangedShowsItAndKeepsIt) {
  Seed({kDune, kOdyssey});
  display->In("Books").Press(kDeleteButton);
  display->In("Delete Book");
  Meanwhile("Dune", ChangePages);
  display->Press(kOkButton).Answer(ButtonYes).Answer(rt::ButtonOk).Answer(ButtonNo);
  display->In("Books").Close();
  BookListProc(*books);

  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Confirm Delete", "Record Was Not Updated",
                                                     "Record Delete Error"}));
  EXPECT_TRUE(ShownAfterBox("Record Was Not Updated", kPagesEntry, "500"));
  Book changed = kDune;
  changed.pages = 500;
  EXPECT_EQ(Stored(), (std::vector<Book>{changed, kOdyssey}));
}

// Another program holds the file in a transaction of its own (on a thread of its own) while the
// user saves: the form's write cannot be framed, so nothing is written, the user is told, and the
// form stays open; once the other program is done, saving again writes the change.
TEST_P(ConcurrentWorkTest, AChangeWhileAnotherProgramHoldsTheFileIsCancelledAndCanBeSavedAgain) {
  Seed({kDune});
  std::promise<void> held;
  std::promise<void> release;
  std::thread otherProgram;
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kPagesEntry, "896");
  display->Meanwhile([&] {
    otherProgram = std::thread([&, connection = OtherConnection()]() mutable {
      BookRecord buffer{};
      rt::DataFile file(reinterpret_cast<char*>(&buffer), sizeof buffer, std::move(connection));
      rt::FileOpen(file, rt::kOpenReadWrite | rt::kOpenDenyNone);
      rt::TransactionBegin({&file});
      held.set_value();
      release.get_future().wait();
      rt::TransactionRollback();
    });
    held.get_future().wait();
  });
  display->Press(kOkButton).Answer(rt::ButtonOk);
  display->Meanwhile([&] {
    release.set_value();
    otherProgram.join();
  });
  display->Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);
  if (otherProgram.joinable()) {  // the script did not get that far
    release.set_value();
    otherProgram.join();
  }

  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Transaction cancelled"});
  EXPECT_EQ(display->MessageBoxes()[0].text.rfind("Error: (", 0), 0u);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].pages, 896);
}

INSTANTIATE_TEST_SUITE_P(TwoConnections, ConcurrentWorkTest,
                         ::testing::Values(Storage::Memory, Storage::Sqlite));

}  // namespace
}  // namespace records_test
