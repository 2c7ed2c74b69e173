// What the PostgreSQL driver does beyond the cases every driver passes: holds that lock a record
// against other connections, the server's failures in the runtime's codes, and locations shown
// without their passwords.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/postgres/pg_connection.h"
#include "runtime/data/postgres/postgres_file_driver.h"
#include "runtime/data/transaction.h"
#include "tests/data/postgres_backend.h"
#include "tests/support/driver_cases.h"

namespace {

using driver_cases::Item;
using driver_cases::MakeItem;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;

// One program's use of the file: its buffer and its connection.
struct Client {
  Item buffer{};
  std::unique_ptr<rt::DataFile> file;

  explicit Client(const std::string& location) {
    file = std::make_unique<rt::DataFile>(
        reinterpret_cast<char*>(&buffer), sizeof buffer,
        std::make_unique<rt::PostgresFileDriver>(location, driver_cases::ItemLayout()));
    rt::FileSend(*file, "Recover=0");
  }
  std::int32_t Hold(bool hold) {
    rt::FileSetProperty(*file, rt::PropRecordHeld, 0, rt::Value{std::int64_t{hold ? 1 : 0}});
    return rt::RuntimeErrorCode();
  }
  bool Held() const { return rt::FileGetProperty(*file, rt::PropRecordHeld, 0).Number() != 0; }
};

class PostgresDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_cases::MakeSchema(folder);
    location = driver_cases::SchemaLocation(folder);
    ASSERT_EQ(rt::PostgresFileDriver(location, driver_cases::ItemLayout()).Create().code, 0);
  }
  // A client with the file open and the record `name` added and read.
  std::unique_ptr<Client> OpenWith(const char* name) {
    auto client = std::make_unique<Client>(location);
    rt::FileOpen(*client->file, kReadWrite);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
    client->buffer = MakeItem(name, 1);
    rt::FileAdd(*client->file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
    return client;
  }
  std::unique_ptr<Client> OpenAt(const std::string& position) {
    auto client = std::make_unique<Client>(location);
    rt::FileOpen(*client->file, kReadWrite);
    rt::FileReget(*client->file, position);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
    return client;
  }

  driver_cases::ScratchFolder folder;
  std::string location;
};

TEST_F(PostgresDriver, AHeldRecordIsLockedAgainstEveryOtherConnectionUntilTheHoldEnds) {
  auto ours = OpenWith("held");
  const auto position = rt::FilePosition(*ours->file);
  ASSERT_EQ(ours->Hold(true), rt::ErrNone) << rt::FileErrorText();
  EXPECT_TRUE(ours->Held());

  auto theirs = OpenAt(position);
  EXPECT_EQ(std::string(theirs->buffer.NAME, 4), "held") << "a held record is still read";
  struct Case {
    const char* what;
    void (*operation)(Client& client);
  };
  const Case meetings[] = {
      {"a hold", [](Client& c) { c.Hold(true); }},
      {"a change",
       [](Client& c) {
         c.buffer.COUNT = 7;
         rt::FilePut(*c.file);
       }},
      {"a delete", [](Client& c) { rt::FileDelete(*c.file); }},
  };
  for (const auto& c : meetings) {
    c.operation(*theirs);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrRecordHeld) << c.what;
    EXPECT_FALSE(theirs->Held()) << c.what;
  }

  ASSERT_EQ(ours->Hold(false), rt::ErrNone);
  EXPECT_FALSE(ours->Held());
  EXPECT_EQ(theirs->Hold(true), rt::ErrNone) << "the record is free once the hold ends";
  EXPECT_EQ(ours->Hold(true), rt::ErrRecordHeld) << "and held by them now";
}

TEST_F(PostgresDriver, AFrameTakesTheHoldOverAndItsEndLetsTheRecordGo) {
  auto ours = OpenWith("framed");
  const auto position = rt::FilePosition(*ours->file);
  ASSERT_EQ(ours->Hold(true), rt::ErrNone);
  rt::TransactionBegin({ours->file.get()});
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  ours->buffer.COUNT = 5;
  rt::FilePut(*ours->file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  auto theirs = OpenAt(position);
  EXPECT_EQ(std::int32_t{theirs->buffer.COUNT}, 1) << "the change is not seen before the commit";
  EXPECT_EQ(theirs->Hold(true), rt::ErrRecordHeld);
  rt::TransactionCommit();
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_FALSE(ours->Held());

  rt::FileReget(*theirs->file, position);
  EXPECT_EQ(std::int32_t{theirs->buffer.COUNT}, 5);
  EXPECT_EQ(theirs->Hold(true), rt::ErrNone) << rt::FileErrorText();
}

TEST_F(PostgresDriver, AHoldNeedsARecordThatIsThereAndWriteAccess) {
  auto ours = OpenWith("gone");
  const auto position = rt::FilePosition(*ours->file);
  auto theirs = OpenAt(position);
  rt::FileDelete(*theirs->file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(ours->Hold(true), rt::ErrNoRecord);
  EXPECT_FALSE(ours->Held());

  Client reader(location);
  rt::FileOpen(*reader.file, rt::kOpenDenyNone);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  rt::FileReget(*reader.file, rt::FilePosition(*OpenWith("kept")->file));
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(reader.Hold(true), rt::ErrAccessDenied);
}

// A row that another tool wrote with values the buffer cannot hold whole (a longer text, a number
// out of the field's range): the fields show cut, and a change of another field keeps them whole.
TEST_F(PostgresDriver, ValuesAFieldCannotHoldAreShownCutAndKeptWholeUnlessChanged) {
  ASSERT_EQ(driver_cases::ExecuteOn(location,
                                    "INSERT INTO items (\"Name\", \"Count\", \"Code\", \"Flag\") "
                                    "VALUES ('a name of twenty-two', 7, 'abcdefgh', 300)"),
            "");
  Client client(location);
  rt::FileOpen(*client.file, kReadWrite);
  rt::FileSet(*client.file);
  rt::FileNext(*client.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_EQ(std::string(client.buffer.NAME, sizeof client.buffer.NAME), "a name of ");
  struct Field {
    const char* name;
    std::int32_t index;
    bool cut;
  };
  for (const auto& f : {Field{"Name", 0, true}, Field{"Count", 1, false}, Field{"Price", 2, false},
                        Field{"Code", 3, true}, Field{"Flag", 4, true}}) {
    EXPECT_EQ(rt::FileFieldCut(*client.file, f.index), f.cut) << f.name;
  }
  client.buffer.COUNT = 8;
  rt::FilePut(*client.file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  std::string stored;
  ASSERT_EQ(driver_cases::ExecuteOn(
                location, "SELECT \"Name\", \"Count\", \"Code\", \"Flag\" FROM items", &stored),
            "");
  EXPECT_EQ(stored, "a name of twenty-two|8|abcdefgh|300\n");
}

// The number of rows a list's count reads is kept on the server whoever writes the rows: this
// driver, another tool's inserts and deletes, a TRUNCATE; Build counts them anew.
TEST_F(PostgresDriver, TheCountOfRecordsIsKeptWhoeverWritesTheRows) {
  auto ours = OpenWith("first");
  const auto kept = [&] {
    std::string rows;
    EXPECT_EQ(driver_cases::ExecuteOn(location, "SELECT rows FROM \"items.count\"", &rows), "");
    return rows;
  };
  struct Step {
    const char* what;
    std::string sql;  // another tool's; empty: none
    std::int64_t count;
  } steps[] = {
      {"our add", "", 1},
      {"their inserts",
       "INSERT INTO items (\"Name\", \"Count\") VALUES ('a', 11), ('b', 12), ('c', 13)", 4},
      {"their delete", "DELETE FROM items WHERE \"Name\" = 'b'", 3},
      {"their truncate", "TRUNCATE items", 0},
  };
  for (const auto& step : steps) {
    if (!step.sql.empty()) {
      ASSERT_EQ(driver_cases::ExecuteOn(location, step.sql), "") << step.what;
    }
    EXPECT_EQ(rt::FileCount(*ours->file), step.count) << step.what;
    EXPECT_EQ(kept(), std::to_string(step.count) + "\n") << step.what;
  }
  // A count that went wrong (the trigger off meanwhile) is made right by a rebuild.
  ASSERT_EQ(driver_cases::ExecuteOn(location,
                                    "ALTER TABLE items DISABLE TRIGGER count_rows; INSERT INTO "
                                    "items (\"Name\") VALUES ('x'); ALTER TABLE items ENABLE "
                                    "TRIGGER count_rows"),
            "");
  EXPECT_EQ(kept(), "0\n");
  rt::FileBuild(*ours->file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_EQ(kept(), "1\n");
  EXPECT_EQ(rt::FileCount(*ours->file), 1);
}

// An open transaction of a connection of the test's own, locking the items table.
class TableLock {
 public:
  explicit TableLock(const std::string& location) : connection_(PQconnectdb(location.c_str())) {
    Run("BEGIN");
    Run("LOCK TABLE items IN ACCESS EXCLUSIVE MODE");
  }
  ~TableLock() { PQfinish(connection_); }

 private:
  void Run(const char* sql) {
    PGresult* result = PQexec(connection_, sql);
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
    PQclear(result);
  }
  PGconn* connection_;
};

TEST_F(PostgresDriver, TheServersFailuresComeInTheRuntimesCodesWithTheServersText) {
  struct Case {
    const char* what;
    std::string location;
    std::function<void(rt::DataFile& file)> work;
    std::int32_t code;
    const char* state;  // the server's SQLSTATE in the detail
    const char* words;  // what the detail says
  };
  const auto open = [](rt::DataFile& file) { rt::FileOpen(file, kReadWrite); };
  const auto server = driver_cases::ServerLocation();
  driver_cases::ScratchFolder empty;
  driver_cases::MakeSchema(empty);
  const Case cases[] = {
      {"no server there", "host=" + folder.Path("nowhere").string() + " port=1", open,
       rt::ErrDriver, "08001", "does not answer"},
      {"a login the server refuses", server + " user=nobody_at_all", open, rt::ErrAccessDenied,
       "28000", "refused the login"},
      {"no such table", driver_cases::SchemaLocation(empty), open, rt::ErrFileNotFound, "42P01",
       ""},
      {"a unique key's values twice", location,
       [](rt::DataFile& file) {
         rt::FileOpen(file, kReadWrite);
         auto& item = *reinterpret_cast<Item*>(file.Buffer());
         item = MakeItem("twin", 2);
         rt::FileAdd(file);
         rt::FileAdd(file);
       },
       rt::ErrDriver, "23505", "unique"},
      {"a statement that outlasts its time",
       driver_cases::SchemaLocation(folder, "-c statement_timeout=100"),
       [this](rt::DataFile& file) {
         rt::FileSend(file, "Recover=30");
         rt::FileOpen(file, kReadWrite);
         const TableLock lock(location);
         rt::FileSet(file);
         rt::FileNext(file);
       },
       rt::ErrAccessDenied, "57014", ""},
      {"a lock another connection keeps too long", location,
       [this](rt::DataFile& file) {
         rt::FileOpen(file, kReadWrite);
         const TableLock lock(location);
         rt::FileSet(file);
         rt::FileNext(file);
       },
       rt::ErrAccessDenied, "55P03", ""},
  };
  for (const auto& c : cases) {
    Client client(c.location);
    c.work(*client.file);
    EXPECT_EQ(rt::RuntimeErrorCode(), c.code) << c.what << ": " << rt::RuntimeErrorText();
    const auto detail = c.code == rt::ErrDriver ? rt::FileErrorText() : rt::RuntimeErrorText();
    if (c.code == rt::ErrDriver) {
      EXPECT_EQ(rt::FileErrorCode(), c.state) << c.what;
    }
    EXPECT_NE(detail.find(c.words), std::string::npos) << c.what << ": " << detail;
  }
}

TEST(PostgresLocations, LoseTheirPasswordsAndKeepEveryOtherSetting) {
  struct Case {
    const char* location;
    std::optional<std::string> without;  // in the order of libpq's own list of settings
  } cases[] = {
      {"postgresql://reader:s3cret@db.example:5433/books?sslmode=require",
       "user='reader' dbname='books' host='db.example' port='5433' sslmode='require'"},
      {"host=db.example password='s3 cr\\'et' options='-c x=1'",
       "host='db.example' options='-c x=1'"},
      {"postgresql://reader@db.example/books", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto without = rt::postgres::WithoutPassword(c.location);
    EXPECT_EQ(without, c.without) << c.location;
  }
}

TEST(PostgresLocations, AreShownWithoutTheirPasswords) {
  struct Case {
    const char* location;
    const char* shown;
  } cases[] = {
      {"postgresql://reader:s3cret@db.example:5433/books",
       "postgresql://reader@db.example:5433/books"},
      {"postgres://db.example/books?password=s3cret", "postgresql://db.example/books"},
      {"host=db.example password=s3cret dbname=books", "postgresql://db.example/books"},
      {"host=/run/pg user=me", "postgresql://me@[/run/pg]"},
      {"postgresql://reader:s3cret@[bad", "postgresql://..."},
  };
  for (const auto& c : cases) {
    const auto shown = rt::postgres::Shown(c.location);
    EXPECT_EQ(shown, c.shown) << c.location;
    EXPECT_EQ(shown.find("s3cret"), std::string::npos) << c.location;
  }
}

}  // namespace
