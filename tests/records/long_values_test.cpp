// Values longer than the book form's fields, written into the books file by another tool (the
// sqlite3 library, told the collation the file's indexes order titles by, as a tool must be to
// write them): the form shows them cut, marks them, and a change of another field keeps them
// whole in the file; typing into a marked field takes the mark away, and what was typed is
// written.

#include <sqlite3.h>

#include <string>

#include "records/book_form.h"
#include "runtime/core/collation.h"
#include "tests/records/records_fixture.h"

namespace records_test {
namespace {

class LongValuesTest : public RecordsTest {
 protected:
  // Runs `sql` on the books file through a connection of the sqlite3 library's own, binding
  // `texts` in order; answers the first column of the first row, if any.
  std::string Sql(const std::string& sql, const std::vector<std::string>& texts = {}) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(folder.Name("books.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_create_collation_v2(
        db, collation->Name().c_str(), SQLITE_UTF8, collation.get(),
        [](void* known, int sizeA, const void* a, int sizeB, const void* b) {
          return static_cast<rt::Collation*>(known)->Compare(
              {static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
              {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
        },
        nullptr);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].data(),
                        static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
    }
    std::string answer;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      if (text != nullptr) answer = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
  }
  const std::unique_ptr<rt::Collation> collation = rt::MakeCollation();  // the program's
  bool Logged(const std::string& line) const {
    const auto& log = display->Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  // 850 bytes of title and 14,000 of note (7,000 two-byte letters), past the fields' sizes.
  const std::string longTitle = std::string(840, 't') + " the end.";
  const std::string longNote = [] {
    std::string note;
    for (int i = 0; i < 7000; ++i) note += "\xC5\xBE";
    return note;
  }();
};

TEST_P(LongValuesTest, ALongValueIsShownCutMarkedAndKeptWhenAnotherFieldChanges) {
  Seed({{"Dune", "Frank Herbert", 412, "", "Fiction", ""}});
  Sql("UPDATE books SET title = ?, note = ?", {longTitle, longNote});
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kPagesEntry, "896").Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  // The two long fields are marked, the others not.
  EXPECT_TRUE(Logged("cut " + std::to_string(kTitleEntry) + " 1"));
  EXPECT_TRUE(Logged("cut " + std::to_string(kNoteText) + " 1"));
  EXPECT_TRUE(Logged("cut " + std::to_string(kAuthorEntry) + " 0"));
  EXPECT_FALSE(Logged("cut " + std::to_string(kPagesEntry) + " 1"));
  // Shown as the field holds them: cut at a character's end.
  EXPECT_TRUE(Logged("text " + std::to_string(kTitleEntry) + " " + longTitle.substr(0, 800)));
  EXPECT_TRUE(Logged("text " + std::to_string(kNoteText) + " " + longNote.substr(0, 12000)));
  EXPECT_EQ(Sql("SELECT title FROM books"), longTitle);
  EXPECT_EQ(Sql("SELECT note FROM books"), longNote);
  EXPECT_EQ(Sql("SELECT pages FROM books"), "896");
}

TEST_P(LongValuesTest, TypingIntoAMarkedFieldTakesTheMarkAwayAndWritesWhatWasTyped) {
  Seed({{"Dune", "Frank Herbert", 412, "", "Fiction", ""}});
  Sql("UPDATE books SET title = ?", {longTitle});
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kTitleEntry, "Dune").Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  const auto& log = display->Log();
  const auto marked = std::find(log.begin(), log.end(), "cut 2 1");
  ASSERT_NE(marked, log.end());
  EXPECT_NE(std::find(marked, log.end(), "cut 2 0"), log.end()) << "the typing took it away";
  EXPECT_EQ(Sql("SELECT title FROM books"), "Dune");
}

// Another tool lengthens the title while the form is open: the change the form then cannot write
// reads the book again, and the title it now shows is marked.
TEST_P(LongValuesTest, ABookReadAgainAfterAnotherProgramsChangeIsMarkedAsItIsNow) {
  Seed({{"Dune", "Frank Herbert", 412, "", "Fiction", ""}});
  display->In("Books").Press(kChangeButton);
  display->In("Change Book").Type(kPagesEntry, "896");
  display->Meanwhile([this] { Sql("UPDATE books SET title = ?", {longTitle}); });
  display->Press(kOkButton);
  display->In("Books").Close();
  BookListProc(*books);

  const auto& log = display->Log();
  const auto box = std::find(log.begin(), log.end(), "box Record Was Not Updated");
  ASSERT_NE(box, log.end());
  EXPECT_EQ(std::find(log.begin(), box, "cut 2 1"), box) << "not marked before";
  EXPECT_NE(std::find(box, log.end(), "cut 2 1"), log.end()) << "marked once read again";
  EXPECT_EQ(Sql("SELECT title FROM books"), longTitle);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LongValuesTest, ::testing::Values(Storage::Sqlite));

}  // namespace
}  // namespace records_test
