// The whole records program on the headless display: its books file in the user's data folder,
// made at the first run and shown again at the next.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "records/books_on_disk.h"
#include "records/data_folder.h"
#include "records/records_program.h"
#include "records/records_windows.h"
#include "runtime/display/codes.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/profile/profile.h"
#include "runtime/program/program.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using rt::display::HeadlessDisplay;

// Sets (or, for null, unsets) an environment variable for one test.
class ScopedVariable {
 public:
  // The old value is copied into a string before `setenv` runs, because the pointer `getenv`
  // returns may no longer hold the old text once the environment changes. The name is kept as a
  // bare pointer, so it must outlive this object; the uses here pass literals.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty `old_` means the variable was not set before, so it is removed again rather than left
  // as an empty string.
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct FolderCase {
  const char* name;
  // Null leaves the variable unset, while "" sets it to nothing; the two are separate cases
  // because a program can tell them apart.
  const char* dataHome;
  const char* home;
  const char* expected;
};

const FolderCase kFolders[] = {
    {"data_home", "/data", "/home/ana", "/data/kavrin"},
    {"relative_data_home_is_ignored", "data", "/home/ana", "/home/ana/.local/share/kavrin"},
    {"empty_data_home_is_ignored", "", "/home/ana", "/home/ana/.local/share/kavrin"},
    {"no_data_home", nullptr, "/home/ana", "/home/ana/.local/share/kavrin"},
    {"nothing_set", nullptr, nullptr, ""},
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, TheFolderFollowsTheBaseDirectoryRules) {
  // Both variables are replaced before the call, so the result does not depend on the environment
  // the tests run in.
  ScopedVariable dataHome("XDG_DATA_HOME", GetParam().dataHome);
  ScopedVariable home("HOME", GetParam().home);
  EXPECT_EQ(RecordsDataFolder(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Environments, DataFolderTest, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the books are: the command line's location, else the profile's, else the data folder's
// file.
TEST(BooksLocationTest, TheCommandLineGoesBeforeTheProfileAndTheProfileBeforeTheDefault) {
  const TempFolder folder;
  ScopedVariable config("XDG_CONFIG_HOME", folder.Name("config").c_str());
  ScopedVariable data("XDG_DATA_HOME", folder.Name("data").c_str());
  const auto profile = folder.path() / "config" / "kavrin" / "kavrin-records.INI";
  const std::string server = "postgresql://reader@db.example/books";
  const std::string books = (folder.path() / "data" / "kavrin" / "books.sqlite").string();
  struct Case {
    const char* what;
    std::string given;
    std::string inProfile;  // empty: no profile
    std::string expected;
  } cases[] = {
      {"nothing said", "", "", books},
      {"the profile", "", server, server},
      {"the command line", "/srv/club.sqlite", server, "/srv/club.sqlite"},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder.path() / "config");
    if (!c.inProfile.empty()) {
      fs::create_directories(profile.parent_path());
      std::ofstream(profile) << "[Data]\nDatabase=" << c.inProfile << "\n";
    }
    rt::ProfileFlush();  // the profile calls then read the file as it is now
    EXPECT_EQ(BooksLocation(c.given), c.expected) << c.what;
  }
}

class RecordsProgramTest : public ::testing::Test {
 protected:
  // The process end is replaced by a recorder of exit codes, which lets `RecordsProgramEntry` come
  // back to the test and run a second time in one process.
  void SetUp() override {
    rt::SetProcessEnd([this](std::int32_t code, const std::string&) { exitCodes.push_back(code); });
  }
  void TearDown() override { rt::ResetProcessEnd(); }

  // One run of the program with this script.
  HeadlessDisplay& Run(const std::function<void(HeadlessDisplay&)>& script) {
    // The reference is taken before ownership moves to the runtime. The script has to queue its
    // input before the entry call, since that call carries the whole run and returns when it is
    // over.
    auto driver = std::make_unique<HeadlessDisplay>();
    HeadlessDisplay& display = *driver;
    rt::display::UseDisplay(std::move(driver));
    script(display);
    RecordsProgramEntry();
    return display;
  }

  TempFolder folder;
  // This initialiser reads `folder`, so `folder` must stay declared above it. The temporary path
  // text may die afterwards because `setenv` copies it.
  ScopedVariable dataHome{"XDG_DATA_HOME", (folder.path() / "data").c_str()};
  std::vector<std::int32_t> exitCodes;
};

TEST_F(RecordsProgramTest, TheFirstRunMakesTheFileAndTheNextOneListsItsBooks) {
  Run([](HeadlessDisplay& d) {
    d.In("Books").Press(kInsertButton);
    d.In("New Book").Type(kTitleEntry, "Dune").Press(kOkButton);
    d.In("Books").Press(kCloseButton);
  });
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "data" / "kavrin" / "books.sqlite"));

  const HeadlessDisplay& second = Run([](HeadlessDisplay& d) { d.In("Books").Close(); });
  const auto& log = second.Log();
  // The log line gives the list's control number and then its row count: control 1 was filled with
  // one row, the book typed in the first run.
  EXPECT_NE(std::find(log.begin(), log.end(), "rows 1 1"), log.end());
  EXPECT_EQ(exitCodes, (std::vector<std::int32_t>{0, 0}));
}

// A books file an earlier version made (one index, by title, in byte order) is not in the order
// the list sorts by: the program says so in words, builds its indexes anew and lists the books,
// Čarobnjak iz Oza first, with its letters in their place rather than after Z.
TEST_F(RecordsProgramTest, AFileOfAnEarlierVersionGetsItsIndexesBuiltAnew) {
  const fs::path data = folder.path() / "data" / "kavrin";
  fs::create_directories(data);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "books.sqlite").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE books (rowid INTEGER PRIMARY KEY, title TEXT, author TEXT, "
                         "pages INTEGER, finished TEXT, genre TEXT, note TEXT);"
                         "CREATE INDEX \"books.books_by_title\" ON books (title);"
                         "INSERT INTO books (title, author, pages, finished, genre, note) VALUES "
                         "('Zlatarovo zlato', '', 0, '', '', ''), "
                         "('\u010carobnjak iz Oza', '', 0, '', '', '')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  const HeadlessDisplay& run = Run([](HeadlessDisplay& d) {
    d.Answer(rt::ButtonOk);
    d.In("Books").Close();
  });
  ASSERT_EQ(run.MessageBoxes().size(), 1u);
  EXPECT_EQ(run.MessageBoxes()[0].caption, "Invalid Key");
  EXPECT_NE(run.MessageBoxes()[0].text.find("Its indexes are built anew now"), std::string::npos)
      << run.MessageBoxes()[0].text;
  const auto* list = run.List("Books", kBookList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rows,
            (std::vector<std::string>{"\u010carobnjak iz Oza\t\t\t", "Zlatarovo zlato\t\t\t"}));
  EXPECT_EQ(exitCodes, (std::vector<std::int32_t>{0}));
}

TEST_F(RecordsProgramTest, AFileThatIsNotABooksDatabaseIsReportedAndTheRunEnds) {
  const fs::path data = folder.path() / "data" / "kavrin";
  fs::create_directories(data);
  std::ofstream(data / "books.sqlite", std::ios::binary) << "a letter, not a database\n";

  const HeadlessDisplay& run = Run([](HeadlessDisplay& d) { d.Answer(rt::ButtonOk); });

  ASSERT_EQ(run.MessageBoxes().size(), 1u);
  EXPECT_EQ(run.MessageBoxes()[0].caption, "File Access Error");
  // Words about the books file: what it is, where it is, what to do; the driver's code at the end.
  const std::string& text = run.MessageBoxes()[0].text;
  EXPECT_EQ(
      text.rfind("The books file " + (data / "books.sqlite").string() + " could not be opened.", 0),
      0u)
      << text;
  EXPECT_NE(text.find("move it away to start a new list"), std::string::npos) << text;
  EXPECT_NE(text.find("(file is not a database (26))"), std::string::npos) << text;
  EXPECT_TRUE(run.Windows().empty());  // the list never opened
  EXPECT_EQ(exitCodes.front(), 0);
}

}  // namespace
