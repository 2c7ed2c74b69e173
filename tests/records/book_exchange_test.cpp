// The list exported to and imported from comma-separated values through the list window's
// buttons and the file dialogs.

#include <fstream>
#include <sstream>

#include "records/book_exchange.h"
#include "runtime/data/faulty_file_driver.h"
#include "runtime/display/codes.h"
#include "tests/records/records_fixture.h"

namespace records_test {
namespace {

// Drives export and import through a scripted list window, then checks the file's bytes, the
// stored books and the text of the last message box. A test scripts the presses and answers first,
// and BookListProc then runs the window against them. The three books cover plain fields, fields
// that need quoting and empty ones. FailedImportTest reuses the same helpers over a driver that
// can be told to fail, to check that an import is stored whole or not at all.
const Book kDune{"Dune", "Frank Herbert", 412, "", "Fiction", ""};
// The note's line break and quotation marks force quoting on export.
const Book kOdyssey{"The Odyssey", "Homer",  560,
                    "2026-03-14",  "Poetry", "Read aloud.\nSay \"Muse\""};
// The author is split after \xA0 because a hex escape takes every hex digit that follows, and the
// "e" of "enoa" is one. Its comma makes the field need quotes.
const Book kSenoa{"Zlatarovo zlato",
                  "August \xC5\xA0"
                  "enoa, ed.",
                  0,
                  "",
                  "",
                  ""};

class ExchangeTest : public RecordsTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder.Name(name);
    // Binary mode keeps \r\n and lone \n as given. The stream is a temporary, closed at the end of
    // the statement, so the text is in the file before an import opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Presses Import in the list window, choosing `path`, answering the boxes with `answers`.
  void Import(const std::string& path, std::vector<std::int32_t> answers = {}) {
    // The file choice is scripted before the press that asks for it.
    display->In("Books").ChooseFileAnswer(path).Press(kImportButton);
    for (std::int32_t answer : answers) display->Answer(answer);
    display->Close();
    BookListProc(*books);
  }
  std::string LastBoxText() const {
    // With no box shown this gives an empty text, so the comparison fails instead of back() being
    // called on an empty list.
    return display->MessageBoxes().empty() ? std::string() : display->MessageBoxes().back().text;
  }
};

// The list is written as it is shown (narrowed by the find field, in its order), quoted where a
// field needs it, and the file reads back as the same books.
TEST_P(ExchangeTest, TheShownListIsExportedAndImportsBackAsTheSameBooks) {
  Seed({kOdyssey, kSenoa, kDune});
  const std::string path = folder.Name("books.csv");
  // An "o" is in the titles of kOdyssey and kSenoa but in neither title nor author of kDune, so
  // two of the three books are exported.
  display->In("Books").Type(kFindEntry, "o").ChooseFileAnswer(path).Press(kExportButton).Close();
  BookListProc(*books);

  // Only fields with a comma, quotation mark or line break are quoted, inner quotation marks are
  // doubled, and 0 pages are written as an empty field.
  EXPECT_EQ(Read(path),
            "Title,Author,Pages,Finished,Genre,Note\r\n"
            "The Odyssey,Homer,560,2026-03-14,Poetry,\"Read aloud.\nSay \"\"Muse\"\"\"\r\n"
            "Zlatarovo zlato,\"August \xC5\xA0"
            "enoa, ed.\",,,,\r\n");
  ASSERT_EQ(display->FileChoices().size(), 1u);
  EXPECT_EQ(display->FileChoices()[0].purpose, rt::display::FileChoiceRequest::Purpose::Save);
  EXPECT_EQ(LastBoxText(), "2 books written to books.csv.");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));

  Import(path);
  // An import adds and never merges: the three seeded books stay and the two from the file follow
  // as duplicates.
  EXPECT_EQ(Stored(), (std::vector<Book>{kOdyssey, kSenoa, kDune, kOdyssey, kSenoa}));
  EXPECT_EQ(LastBoxText(), "2 books imported from books.csv.");
}

// Every line that cannot be a book is told with its line and why; Yes adds the others, No none.
TEST_P(ExchangeTest, RefusedLinesAreToldAndTheUserChoosesWhetherTheOthersAreAdded) {
  const std::string path = Write("in.csv",
                                 "\xEF\xBB\xBFgenre,TITLE,pages\r\n"  // 1: any order, any case
                                 "Fiction,Dune,412\r\n"               // 2
                                 "Poetry,,10\r\n"                     // 3
                                 "Fiction,Emma,abc\r\n"               // 4
                                 "Fiction,\"Two\nlines\",-5\r\n"      // 5-6
                                 "Cookery,Soup,1\r\n"                 // 7
                                 "Fiction,Ragged\r\n"                 // 8
                                 "Fiction,Caf\xE9,1\r\n"              // 9
                                 ",Walden,\r\n");                     // 10
  const std::string told =
      "6 of the 8 lines of in.csv cannot be imported:\n"
      "Line 3: the title is empty.\n"
      "Line 4: the pages, \"abc\", are no whole number from 0 to 100000.\n"
      "Line 5: the pages, \"-5\", are no whole number from 0 to 100000.\n"
      "Line 7: \"Cookery\" is not one of the genres (Fiction, Non-fiction, Poetry, Reference, "
      "Children's).\n"
      "Line 8: it has 2 fields where the first line names 3 columns.\n"
      "Line 9: the text is not UTF-8.\n\n"
      "Import the other 2 books?";
  // No comes first, while the list is still empty, so the same file can then show what Yes adds.
  Import(path, {rt::ButtonNo});
  EXPECT_EQ(Stored(), std::vector<Book>{});
  EXPECT_EQ(LastBoxText(), told);

  Import(path, {rt::ButtonYes});
  EXPECT_EQ(Stored(), (std::vector<Book>{{"Dune", "", 412, "", "Fiction", ""},
                                         {"Walden", "", 0, "", "", ""}}));
}

// A file that is no list of books is refused whole, with the reason.
TEST_P(ExchangeTest, AFileThatIsNoListOfBooksIsRefusedWhole) {
  const struct {
    const char* name;
    std::string text;
    std::string told;
  } cases[] = {
      {"an unknown column", "Title,Rating\nDune,5\n",
       "x.csv cannot be imported: its first line must name its columns (Title, Author, Pages, "
       "Finished, Genre, Note), and \"Rating\" is none of them."},
      {"no title column", "Author\nHomer\n",
       "x.csv cannot be imported: its first line names no Title column."},
      {"a column twice", "Title,title\nA,B\n",
       "x.csv cannot be imported: its first line names the column title twice."},
      {"nothing in it", "", "x.csv cannot be imported: it is empty."},
      {"no line a book", "Title\n\"\"\n",
       "No line of x.csv can be imported:\nLine 2: the title is empty."},
  };
  // The cases share one list, so the single check after the loop covers them all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Import(Write("x.csv", c.text));
    EXPECT_EQ(LastBoxText(), c.told);
  }
  EXPECT_EQ(Stored(), std::vector<Book>{});
}

INSTANTIATE_TEST_SUITE_P(Drivers, ExchangeTest,
                         ::testing::Values(Storage::Memory, Storage::Sqlite));

// The books are added in one transaction: when the file cannot take them all, it takes none.
class FailedImportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    auto wrapped = std::make_unique<rt::FaultyFileDriver>(MakeDriver());
    // Taken before the move below hands the driver to the BookFile; this pointer does not own it.
    faults = wrapped.get();
    books = std::make_unique<BookFile>(std::move(wrapped), "books", *AppErrors);
  }
  rt::FaultyFileDriver* faults = nullptr;
};

TEST_P(FailedImportTest, AFailedCommitAddsNoBook) {
  Seed({kDune});
  // Set after seeding, so that the failure is left for the import's commit.
  faults->FailNextWithDriverError(rt::FaultyFileDriver::Operation::Commit, "13",
                                  "database or disk is full");
  // Both lines are valid books, so no question is asked and only the commit stands in the way.
  Import(Write("in.csv", "Title\nEmma\nWalden\n"));
  EXPECT_EQ(Stored(), std::vector<Book>{kDune});
  EXPECT_NE(LastBoxText().find("Nothing was imported"), std::string::npos) << LastBoxText();
  EXPECT_NE(LastBoxText().find("database or disk is full"), std::string::npos) << LastBoxText();
}

INSTANTIATE_TEST_SUITE_P(Drivers, FailedImportTest,
                         ::testing::Values(Storage::Memory, Storage::Sqlite));

}  // namespace
}  // namespace records_test
