// What only a real SQLite file shows: files that are not databases, are held by another
// connection, are read-only or full, indexes that differ from the layout, per-thread connections,
// and names that must not change a statement. After each failure the file still opens and holds
// every record that was committed.

#include "runtime/data/sqlite/sqlite_file_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "runtime/core/before_waiting.h"
#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/display/codes.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"
#include "tests/support/driver_cases.h"

namespace {

using driver_cases::Item;
using driver_cases::MakeItem;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;
constexpr std::int32_t kReadOnly = rt::kOpenDenyNone;
constexpr std::int32_t kReadWriteDenyAll = rt::kOpenReadWrite | rt::kOpenDenyAll;

using Names = std::vector<std::string>;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One program's use of the file: its own buffer, data file and connection.
struct User {
  User(const std::string& path, rt::RecordLayout layout = driver_cases::ItemLayout(),
       bool threaded = false)
      : file(reinterpret_cast<char*>(&buffer), sizeof buffer,
             std::make_unique<rt::SqliteFileDriver>(path, std::move(layout), threaded)) {
    // The tests ask about held files without waiting for them.
    rt::FileSend(file, "Recover=0");
  }
  std::int32_t Open(std::int32_t mode) {
    rt::FileOpen(file, mode);
    return rt::RuntimeErrorCode();
  }
  // The count comes from the name's hash, so adding one name twice in a run makes two records that
  // are equal in count as well; the test of the unique index needs that. No test depends on the
  // number itself, which can differ between standard libraries.
  std::int32_t Add(const char* name, const std::string& note = {}) {
    buffer = MakeItem(name, static_cast<std::int32_t>(std::hash<std::string>{}(name) % 1000));
    file.Blobs()[0] = note;
    rt::FileAdd(file);
    return rt::RuntimeErrorCode();
  }
  // Starts record order anew, so a scan in progress loses its place. Any error ends the loop, not
  // just the end of the file, so a refused read shows as a list that is too short.
  Names ReadAll() {
    Names names;
    rt::FileSet(file);
    for (rt::FileNext(file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(file)) {
      const std::string name(buffer.NAME, sizeof buffer.NAME);
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }

  // Declared before file, so that it exists when the file takes its address and outlives it.
  Item buffer{};
  rt::DataFile file;
};

class SqliteFileDriverTest : public ::testing::Test {
 protected:
  // Makes the file with these records committed.
  void MakeFile(const Names& names) {
    // maker is destroyed when this function returns, so its connection does not hold the file
    // while the test goes on. A failed ASSERT leaves only this function.
    User maker(path);
    rt::FileCreate(maker.file);
    ASSERT_EQ(maker.Open(kReadWrite), rt::ErrNone) << rt::FileErrorText();
    for (const auto& name : names) ASSERT_EQ(maker.Add(name.c_str()), rt::ErrNone);
  }
  // The file opens (read-only, by a program of its own) and holds exactly these records.
  void ExpectHolds(const Names& names) {
    // A connection of its own reads what was committed, not what the connection under test still
    // keeps to itself. The names must come in record order.
    User reader(path);
    ASSERT_EQ(reader.Open(kReadOnly), rt::ErrNone) << rt::FileErrorText();
    EXPECT_EQ(reader.ReadAll(), names);
  }

  driver_cases::ScratchFolder folder;
  std::string path = folder.Path("items.db").string();
};

TEST_F(SqliteFileDriverTest, AFileThatIsNotADatabaseAnswersSqlitesErrorAndIsLeftAsItWas) {
  const std::string text(4096, 'x');
  std::ofstream(path, std::ios::binary) << text;
  User user(path);
  EXPECT_EQ(user.Open(kReadWrite), rt::ErrDriver);
  // 26 is SQLITE_NOTADB: the file does not begin with SQLite's header.
  EXPECT_EQ(rt::FileErrorCode(), "26");
  EXPECT_EQ(rt::FileErrorText(), "file is not a database");
  // Create and build must refuse too, since either could otherwise write a new database over a
  // file that holds something else.
  rt::FileCreate(user.file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrDriver);
  rt::FileBuild(user.file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrDriver);
  EXPECT_EQ(Contents(path), text);
}

TEST_F(SqliteFileDriverTest, AFileHeldByAnotherConnectionIsAccessDeniedUntilItIsLetGo) {
  MakeFile({"one"});
  {
    User holder(path);
    ASSERT_EQ(holder.Open(kReadWriteDenyAll), rt::ErrNone) << rt::FileErrorText();
    ASSERT_EQ(holder.Add("two"), rt::ErrNone);
    User other(path);
    EXPECT_EQ(other.Open(kReadWrite), rt::ErrAccessDenied);
    EXPECT_EQ(other.Open(kReadOnly), rt::ErrAccessDenied);
  }
  ExpectHolds({"one", "two"});

  // Shared opens see each other's committed records.
  User first(path);
  User second(path);
  ASSERT_EQ(first.Open(kReadWrite), rt::ErrNone);
  ASSERT_EQ(second.Open(kReadWrite), rt::ErrNone);
  ASSERT_EQ(first.Add("three"), rt::ErrNone);
  EXPECT_EQ(second.ReadAll(), (Names{"one", "two", "three"}));
  // A reader that denies writing keeps the other from writing, and both still read.
  User guard(path);
  ASSERT_EQ(guard.Open(rt::kOpenDenyWrite), rt::ErrNone);
  EXPECT_EQ(guard.ReadAll(), (Names{"one", "two", "three"}));
  EXPECT_EQ(first.Add("four"), rt::ErrAccessDenied);
  EXPECT_EQ(second.ReadAll(), (Names{"one", "two", "three"}));
}

TEST_F(SqliteFileDriverTest, AScanLetsGoOfTheFileBeforeTheProgramWaitsAndGoesOnWhereItWas) {
  MakeFile({"one", "two", "three"});
  User reader(path);
  User writer(path);
  ASSERT_EQ(reader.Open(kReadWrite), rt::ErrNone);
  ASSERT_EQ(writer.Open(kReadWrite), rt::ErrNone);
  rt::FileSet(reader.file);
  rt::FileNext(reader.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(writer.Add("four"), rt::ErrAccessDenied) << "the open scan holds its read";
  // The driver gives up its read here but keeps its place, so the next read goes on after "one"
  // and also finds "four", which was added in between.
  rt::BeforeWaiting();
  EXPECT_EQ(writer.Add("four"), rt::ErrNone) << rt::FileErrorText();
  Names rest;
  // The limit of five keeps the test from looping for ever should the scan start over.
  for (rt::FileNext(reader.file); rt::RuntimeErrorCode() == rt::ErrNone && rest.size() < 5;
       rt::FileNext(reader.file)) {
    const std::string name(reader.buffer.NAME, sizeof reader.buffer.NAME);
    rest.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  EXPECT_EQ(rest, (Names{"two", "three", "four"}));
  ExpectHolds({"one", "two", "three", "four"});
}

TEST_F(SqliteFileDriverTest, AnotherProgramWritesWhileThisOneWaitsForItsUserInTheMiddleOfAScan) {
  MakeFile({"one", "two"});
  User reader(path);
  User writer(path);
  ASSERT_EQ(reader.Open(kReadWrite), rt::ErrNone);
  ASSERT_EQ(writer.Open(kReadWrite), rt::ErrNone);
  rt::FileSet(reader.file);
  rt::FileNext(reader.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);

  // The program waits for its user in a window's loop; another program writes meanwhile.
  std::int32_t added = -1;
  auto display = std::make_unique<rt::display::HeadlessDisplay>();
  // The script must be set before the display is moved away. It writes first and then closes the
  // window, so the write happens while the event loop runs.
  display->Meanwhile([&] { added = writer.Add("three"); }).Close();
  rt::display::UseDisplay(std::move(display));
  rt::AddWindowDefinition({.module = "scan", .label = "WAIT", .caption = "Wait"});
  auto window = rt::LoadWindow("scan", "WAIT");
  ASSERT_NE(window, nullptr);
  rt::OpenWindow(*window);
  rt::EventLoopBegin();
  // Ends when the step reports that the loop is over; the limit of ten keeps a window that never
  // closes from hanging the test.
  for (int steps = 0; !rt::EventLoopStep(0) && steps < 10; ++steps) {
  }
  EXPECT_EQ(added, rt::ErrNone) << "the scan let go of the file before the program waited";

  Names rest;
  for (rt::FileNext(reader.file); rt::RuntimeErrorCode() == rt::ErrNone && rest.size() < 5;
       rt::FileNext(reader.file)) {
    const std::string name(reader.buffer.NAME, sizeof reader.buffer.NAME);
    rest.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  EXPECT_EQ(rest, (Names{"two", "three"}));

  // A message box is a wait for the user too.
  rt::FileSet(reader.file);
  // A new scan takes the read again, so "four" is refused before the message box and accepted
  // after it.
  rt::FileNext(reader.file);
  EXPECT_EQ(writer.Add("four"), rt::ErrAccessDenied);
  rt::ShowMessageBox("Text", "Caption", "", rt::ButtonOk, rt::ButtonOk);
  EXPECT_EQ(writer.Add("four"), rt::ErrNone);
}

TEST_F(SqliteFileDriverTest, AReadOnlyFileOpensOnlyForReading) {
  MakeFile({"kept"});
  struct Case {
    const char* what;
    bool byPermissions;  // which a privileged user (root) writes all the same
    void (*protect)(const std::string& path);
    void (*release)(const std::string& path);
  };
  const Case cases[] = {
      {"a format this SQLite may only read", false,
       [](const std::string& p) {
         // The header's write version (byte 18) beyond 2: SQLite reads the file but never writes.
         std::fstream header(p, std::ios::in | std::ios::out | std::ios::binary);
         header.seekp(18);
         header.put(3);
       },
       [](const std::string& p) {
         // Opening for both reading and writing keeps the file's contents, where out alone would
         // empty it. 1 is a write version that SQLite can write again.
         std::fstream header(p, std::ios::in | std::ios::out | std::ios::binary);
         header.seekp(18);
         header.put(1);
       }},
      {"write-protected by the file system", true,
       [](const std::string& p) {
         std::filesystem::permissions(
             p, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
       },
       [](const std::string& p) {
         std::filesystem::permissions(p, std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::add);
       }},
  };
  for (const auto& c : cases) {
    c.protect(path);
    // Tries the protection by opening for append, which changes no byte. If that works,
    // permissions do not bind this user and the refusals below could not be expected.
    if (c.byPermissions && std::ofstream(path, std::ios::app).is_open()) {
      c.release(path);
      continue;  // this user may write a write-protected file
    }
    User user(path);
    EXPECT_EQ(user.Open(kReadWrite), rt::ErrAccessDenied) << c.what;
    EXPECT_EQ(user.Open(kReadOnly), rt::ErrNone) << c.what;
    EXPECT_EQ(user.Add("lost"), rt::ErrAccessDenied) << c.what;
    EXPECT_EQ(user.ReadAll(), Names{"kept"}) << c.what;
    c.release(path);
  }
  ExpectHolds({"kept"});
}

TEST_F(SqliteFileDriverTest, AFullFileRefusesTheRecordThatDoesNotFitAndKeepsTheRest) {
  MakeFile({"small"});
  User user(path);
  ASSERT_EQ(user.Open(kReadWrite), rt::ErrNone);
  // The file may not grow beyond the pages it has now.
  const auto pages = std::filesystem::file_size(path) / 4096;
  // The count takes pages of 4096 bytes: a file of 12288 bytes, for example, would be limited to
  // 3.
  rt::FileSend(user.file, "MaxPages=" + std::to_string(pages));
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  // The note alone needs 65536 / 4096 = 16 pages, more than the limit leaves, so SQLite answers
  // SQLITE_FULL, which is 13. "tiny" fits in the room left on the pages there are.
  EXPECT_EQ(user.Add("big", std::string(64 * 1024, 'b')), rt::ErrDriver);
  EXPECT_EQ(rt::FileErrorCode(), "13");
  EXPECT_EQ(rt::FileErrorText(), "database or disk is full");
  EXPECT_EQ(user.Add("tiny"), rt::ErrNone) << "what still fits is written";
  ExpectHolds({"small", "tiny"});
}

TEST_F(SqliteFileDriverTest, IndexesThatDifferFromTheLayoutAreKeysToBuild) {
  // The same table with one index less strict: it lets the two equal records in, which the
  // ordinary layout's unique index would refuse.
  auto notUnique = driver_cases::ItemLayout();
  notUnique.keys[1].unique = false;
  {
    User maker(path, notUnique);
    rt::FileCreate(maker.file);
    ASSERT_EQ(maker.Open(kReadWrite), rt::ErrNone);
    ASSERT_EQ(maker.Add("same"), rt::ErrNone);
    ASSERT_EQ(maker.Add("same"), rt::ErrNone);
  }
  User user(path);
  EXPECT_EQ(user.Open(kReadWrite), rt::ErrInvalidKey);
  // The unique index cannot be built over two equal records: SQLite says why.
  rt::FileBuild(user.file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrDriver);
  // 2067 is SQLITE_CONSTRAINT_UNIQUE, the extended form of SQLITE_CONSTRAINT: 19 + 8 * 256.
  EXPECT_EQ(rt::FileErrorCode(), "2067") << rt::FileErrorText();
  {
    User maker(path, notUnique);
    ASSERT_EQ(maker.Open(kReadWrite), rt::ErrNone) << "the failed build changed nothing";
    rt::FileSet(maker.file);
    // The read makes a record current for the delete to remove; with one "same" gone, the next
    // build of the unique index can succeed.
    rt::FileNext(maker.file);
    rt::FileDelete(maker.file);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  }
  rt::FileBuild(user.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_EQ(user.Open(kReadWrite), rt::ErrNone);
  EXPECT_EQ(user.Add("same"), rt::ErrDriver) << "the rebuilt index is unique";
  ExpectHolds({"same"});
}

TEST_F(SqliteFileDriverTest, LayoutsTheTableCannotServeAnswerTheDriversError) {
  MakeFile({"kept"});
  struct Case {
    const char* what;
    void (*change)(rt::RecordLayout&);
  };
  // SQLite compares column names without regard to case, so "RowId" means its own row number. Each
  // change is made to the layout the program brings, not to the table in the file.
  const Case cases[] = {
      {"a column the table lacks", [](rt::RecordLayout& l) { l.fields[2].name = "Cost"; }},
      {"two names for one column", [](rt::RecordLayout& l) { l.blobs[0] = "NAME"; }},
      {"the record number's column", [](rt::RecordLayout& l) { l.blobs[0] = "RowId"; }},
      {"a number of the wrong size", [](rt::RecordLayout& l) { l.fields[1].size = 2; }},
      {"a key over no field", [](rt::RecordLayout& l) { l.keys[0].fields = {7}; }},
  };
  for (const auto& c : cases) {
    auto layout = driver_cases::ItemLayout();
    c.change(layout);
    User user(path, layout);
    EXPECT_EQ(user.Open(kReadWrite), rt::ErrDriver) << c.what;
    EXPECT_NE(rt::FileErrorText(), "") << c.what;
  }
  ExpectHolds({"kept"});
}

TEST_F(SqliteFileDriverTest, NamesAndValuesNeverChangeWhatAStatementDoes) {
  MakeFile({"kept"});
  auto layout = driver_cases::ItemLayout();
  // As a quoted identifier with its inner quote doubled, this is one odd name. Put into a
  // statement as it stands, it would end at that quote, and the text after it would run as a
  // statement of its own.
  layout.table = "x\"; DROP TABLE items; --";
  layout.fields[0].name = "Name\" TEXT); DROP TABLE items; --";
  layout.keys[0].name = "k'\"";
  User odd(path, layout);
  // Makes a second table in the same file, beside the one holding "kept", which the last check
  // reads through the ordinary layout.
  rt::FileCreate(odd.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  ASSERT_EQ(odd.Open(kReadWrite), rt::ErrNone) << rt::FileErrorText();
  ASSERT_EQ(odd.Add("'); DROP"), rt::ErrNone);
  ASSERT_EQ(odd.Add("a\"b"), rt::ErrNone);
  rt::FileSet(odd.file.Key(1));
  EXPECT_EQ(odd.ReadAll(), (Names{"'); DROP", "a\"b"}));
  ExpectHolds({"kept"});
}

TEST_F(SqliteFileDriverTest, APerThreadFileGivesEachThreadItsOwnConnection) {
  MakeFile({});
  User user(path, driver_cases::ItemLayout(), true);
  EXPECT_EQ(rt::FileGetProperty(user.file, rt::PropThreaded).Number(), 1);
  ASSERT_EQ(user.Open(kReadWrite), rt::ErrNone);
  ASSERT_EQ(user.Add("main"), rt::ErrNone);
  const auto mainPosition = rt::FilePosition(user.file);
  std::int32_t beforeOpen = -1;
  std::int32_t afterOpen = -1;
  std::string threadPosition = "unset";
  // Joined at once, so the two threads never use user's buffer or the captured variables at the
  // same time.
  std::thread([&] {
    // The file is open only for the main thread, so this add is refused until this thread opens it
    // too. An afterOpen of -2 would mean that the thread's open failed, not its add.
    beforeOpen = user.Add("early");
    threadPosition = rt::FilePosition(user.file);
    afterOpen = user.Open(kReadWrite) == rt::ErrNone ? user.Add("thread") : -2;
  }).join();
  EXPECT_EQ(beforeOpen, rt::ErrNotOpen);
  EXPECT_EQ(threadPosition, "") << "the thread has no current record of its own yet";
  EXPECT_EQ(afterOpen, rt::ErrNone);
  EXPECT_EQ(rt::FilePosition(user.file), mainPosition);
  EXPECT_EQ(user.ReadAll(), (Names{"main", "thread"}));

  // A file that is not per-thread is one connection for every thread.
  User shared(path);
  ASSERT_EQ(shared.Open(kReadWrite), rt::ErrNone);
  std::int32_t added = -1;
  // There is no open in the thread this time: it uses the one made by the main thread, and the
  // position its add leaves is seen there as well.
  std::thread([&] { added = shared.Add("shared"); }).join();
  EXPECT_EQ(added, rt::ErrNone);
  EXPECT_NE(rt::FilePosition(shared.file), "");
}

TEST_F(SqliteFileDriverTest, DriverCommandsAnswerTheirSettingOrSayWhatTheDriverKnows) {
  User user(path);
  struct Row {
    const char* command;
    std::int32_t code;
    const char* reply;
  };
  // The rows run in order on one User, whose constructor set Recover to 0. A setting answers its
  // former value: 5 answers 0, then -3 answers 5 and is kept as 0. "recover" works like "Recover",
  // "soon" fails but still answers the present setting, and an unknown command answers nothing.
  // The file is never opened here, so the commands must work without that.
  for (const auto& row :
       {Row{"Recover=5", rt::ErrNone, "0"}, Row{"Recover", rt::ErrNone, "5"},
        Row{"recover=-3", rt::ErrNone, "5"}, Row{"Recover", rt::ErrNone, "0"},
        Row{"MaxPages=100", rt::ErrNone, "0"}, Row{"Recover=soon", rt::ErrDriver, "0"},
        Row{"Vacuum", rt::ErrDriver, ""}}) {
    EXPECT_EQ(rt::FileSend(user.file, row.command), row.reply) << row.command;
    EXPECT_EQ(rt::RuntimeErrorCode(), row.code) << row.command;
  }
  rt::FileSend(user.file, "Vacuum");
  EXPECT_NE(rt::FileErrorText().find("Recover="), std::string::npos) << rt::FileErrorText();
}

}  // namespace
