// Opening a real SQLite file through the fallback chain, in the situations a user meets: the file
// is missing, its index was dropped by another tool, another program holds it, it is read-only,
// it is no database at all. Two rows queue a failure through the faulty driver on top of the real
// file. After each row the file opens and holds every record committed before.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "runtime/data/faulty_file_driver.h"
#include "runtime/data/sqlite/sqlite_database.h"
#include "runtime/data/sqlite/sqlite_file_driver.h"
#include "tests/files/file_bench.h"
#include "tests/support/driver_cases.h"

namespace {

using Names = std::vector<std::string>;
using Op = rt::FaultyFileDriver::Operation;

constexpr std::int32_t kReadWriteDenyAll = rt::kOpenReadWrite | rt::kOpenDenyAll;

// The bench's 12-byte record as a table: a unique name and a number, and two blobs.
rt::RecordLayout CustomerLayout() {
  return {
      .table = "customers",
      .fields = {{"Name", rt::TypeString, 0, 8}, {"Visits", rt::TypeLong, 8, 4}},
      .keys = {{.name = "ByName", .fields = {0}, .unique = true}},
      .blobs = {"Note", "Memo"},
  };
}

// The same table read without its key: records can be counted whatever became of the index.
rt::RecordLayout KeylessLayout() {
  auto layout = CustomerLayout();
  layout.keys.clear();
  return layout;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Another program's use of the file: a buffer, a data file and a connection of its own.
struct Program {
  explicit Program(const std::string& path, rt::RecordLayout layout = CustomerLayout())
      : file(buffer, sizeof buffer,
             std::make_unique<rt::SqliteFileDriver>(path, std::move(layout))) {
    rt::FileSend(file, "Recover=0");  // answers at once when the file is held
  }
  std::int32_t Open(std::int32_t mode) {
    rt::FileOpen(file, mode);
    return rt::RuntimeErrorCode();
  }
  std::int32_t Add(const std::string& name) {
    std::fill(std::begin(buffer), std::end(buffer), ' ');
    name.copy(buffer, 8);
    rt::FileAdd(file);
    return rt::RuntimeErrorCode();
  }
  Names ReadAll() {
    Names names;
    rt::FileSet(file);
    for (rt::FileNext(file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(file)) {
      const std::string name(buffer, 8);
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }

  char buffer[FileBench::kSize] = {};
  rt::DataFile file;
};

// Another program that holds the file for itself, from a thread of its own: it opens the file
// denying all others, commits a record "held", and lets go after `letGoAfter` or when it ends.
class Holder {
 public:
  Holder(const std::string& path, std::chrono::milliseconds letGoAfter) {
    std::promise<void> holding;
    auto held = holding.get_future();
    thread_ = std::thread(
        [path, letGoAfter, holding = std::move(holding), released = letGo_.get_future()]() mutable {
          Program holder(path);
          EXPECT_EQ(holder.Open(kReadWriteDenyAll), rt::ErrNone) << rt::FileErrorText();
          EXPECT_EQ(holder.Add("held"), rt::ErrNone) << rt::FileErrorText();
          holding.set_value();
          released.wait_for(letGoAfter);
        });
    held.wait();
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  ~Holder() {
    letGo_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> letGo_;
  std::thread thread_;
};

// What stands in the controller's way while it opens the file; put right when the row ends, so
// that the file can be read back.
struct Situation {
  std::string path;
  std::unique_ptr<Holder> holder;
  void (*undo)(const std::string& path) = nullptr;

  void PutRight() {
    holder.reset();
    if (undo != nullptr) undo(path);
    undo = nullptr;
  }
  ~Situation() { PutRight(); }
};

// The file as it stands before the open: made, with the records "one" and "two" committed.
void MakeFile(const std::string& path) {
  Program maker(path);
  rt::FileCreate(maker.file);
  ASSERT_EQ(maker.Open(kReadWrite), rt::ErrNone) << rt::FileErrorText();
  for (const auto* name : {"one", "two"}) ASSERT_EQ(maker.Add(name), rt::ErrNone);
}

// Another tool's connection, in SQL of its own.
void Tool(const std::string& path, const std::string& sql) {
  rt::sqlite::Database tool;
  ASSERT_EQ(tool.Open(path, rt::sqlite::Database::Access::ReadWrite).code, rt::ErrNone);
  ASSERT_EQ(tool.Execute(sql).code, rt::ErrNone) << sql;
}

// The byte of the database header that says which SQLite may write the file.
void SetWriteVersion(const std::string& path, char version) {
  std::fstream header(path, std::ios::in | std::ios::out | std::ios::binary);
  header.seekp(18);
  header.put(version);
}

void Missing(Situation&) {}
void Ready(Situation& s) {
  MakeFile(s.path);
}
void IndexDropped(Situation& s) {
  MakeFile(s.path);
  Tool(s.path, R"(DROP INDEX "customers.ByName")");
}
void IndexDroppedThenDuplicated(Situation& s) {
  IndexDropped(s);
  Tool(s.path, "INSERT INTO customers (Name, Visits) VALUES ('one', 9)");
}
void HeldForASecond(Situation& s) {
  MakeFile(s.path);
  s.holder = std::make_unique<Holder>(s.path, std::chrono::seconds(1));
}
void HeldThroughout(Situation& s) {
  MakeFile(s.path);
  s.holder = std::make_unique<Holder>(s.path, std::chrono::hours(1));
}
void WriteProtected(Situation& s) {
  MakeFile(s.path);
  namespace fs = std::filesystem;
  fs::permissions(s.path, fs::perms::owner_read | fs::perms::group_read);
  s.undo = [](const std::string& path) {
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  };
}
void NewerFormat(Situation& s) {
  MakeFile(s.path);
  SetWriteVersion(s.path, 3);
  s.undo = [](const std::string& path) { SetWriteVersion(path, 1); };
}
void NotADatabase(Situation& s) {
  std::ofstream(s.path, std::ios::binary) << std::string(4096, 'x');
}

struct Failure {
  Op operation;
  std::int32_t code;
  std::string driverCode = {};
  std::string driverText = {};
};

struct Row {
  const char* name;
  void (*arrange)(Situation&);
  std::vector<Failure> failures;  // queued through the faulty driver, in order
  std::uint8_t mayCreate;
  std::int16_t recoverValue;
  std::vector<Box> boxes;
  Verdict verdict;
  std::uint8_t accessAfter;
  std::uint8_t noted;        // ERRORID afterwards
  std::string recoverAfter;  // the driver's wait for a held file afterwards, as "Recover" answers
  bool fileUnchanged;        // the file's bytes are as they were before the open
  std::int32_t reopened;     // what an open by the layout answers afterwards
  Names holds;               // the records the file holds afterwards
};

const Box kAccessDenied{"Access Denied",
                        "Could not get write access to Customers so trying read-only."};
const Box kInvalidKey{"Invalid Key", "Customers key file is invalid. Key must be rebuilt."};
Box AccessError(const std::string& error) {
  return {"File Access Error",
          "File (Customers) could not be opened.  Error: " + error + "." + kEndNotice};
}
Box KeyNotBuilt(const std::string& error) {
  return {"Key was not built", "Error: (" + error + ") repairing key for Customers." + kEndNotice};
}

constexpr std::uint8_t RW = kReadWrite;
constexpr std::uint8_t RO = kReadOnly;
constexpr auto None = rt::ErrNone;

// A row that ends with the file open for writing adds the record "new" through the controller.
// clang-format off
const std::vector<Row> kRows = {
  // name                             arrange                     failures  may recover
  //  boxes                                                                 verdict       ACCESS noted recover unchanged reopened
  //  holds
  {"missing, created",                Missing,                    {},       1,  0,
   {},                                                                      VerdictGo,    RW, 0,  "0",  false, None,
   {"new"}},
  {"missing, may not create",         Missing,                    {},       0,  0,
   {AccessError("File Not Found (2)")},                                     VerdictFatal, RW, 23, "0",  true,  rt::ErrFileNotFound,
   {}},
  {"index dropped, rebuilt",          IndexDropped,               {},       0,  0,
   {kInvalidKey},                                                           VerdictGo,    RW, 27, "0",  false, None,
   {"one", "two", "new"}},
  {"index dropped, duplicates added", IndexDroppedThenDuplicated, {},       0,  0,
   {kInvalidKey, KeyNotBuilt("UNIQUE constraint failed: customers.Name (2067)")},
                                                                            VerdictFatal, RW, 27, "0",  true,  rt::ErrInvalidKey,
   {"one", "two", "one"}},
  {"held, let go during the retry",   HeldForASecond,             {},       0,  10,
   {},                                                                      VerdictGo,    RW, 0,  "10", true,  None,
   {"one", "two", "held", "new"}},
  {"held throughout",                 HeldThroughout,             {},       0,  0,
   {kAccessDenied, AccessError("Access Denied (5)")},                       VerdictFatal, RO, 23, "0",  true,  None,
   {"one", "two", "held"}},
  {"write-protected on disk",         WriteProtected,             {},       0,  0,
   {kAccessDenied},                                                         VerdictGo,    RO, 0,  "0",  true,  None,
   {"one", "two"}},
  {"a format only newer SQLite writes", NewerFormat,              {},       0,  0,
   {kAccessDenied},                                                         VerdictGo,    RO, 0,  "0",  true,  None,
   {"one", "two"}},
  {"not a database",                  NotADatabase,               {},       1,  0,
   {AccessError("file is not a database (26)")},                            VerdictFatal, RW, 23, "0",  true,  rt::ErrDriver,
   {}},
  // Injected over the real file.
  {"denied twice in write mode",      Ready,                      {{Op::Open, 5}, {Op::Open, 5}}, 0, 3,
   {kAccessDenied},                                                         VerdictGo,    RO, 0,  "3",  true,  None,
   {"one", "two"}},
  {"index dropped, rebuild fails",    IndexDropped,               {{Op::Build, 90, "E17", "Disk full"}}, 0, 0,
   {kInvalidKey, KeyNotBuilt("Disk full (E17)")},                           VerdictFatal, RW, 27, "0",  true,  rt::ErrInvalidKey,
   {"one", "two"}},
};
// clang-format on

// Whether this user may write a file that the file system marks read-only (root may).
bool WritesProtectedFiles(const std::string& path) {
  return std::ofstream(path, std::ios::app).is_open();
}

TEST(SqliteFallbacks, EachSituationOfARealFile) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    driver_cases::ScratchFolder folder;
    Situation situation{.path = folder.Path("customers.db").string()};
    const auto& path = situation.path;

    std::unique_ptr<rt::FileDriver> driver =
        std::make_unique<rt::SqliteFileDriver>(path, CustomerLayout());
    if (!row.failures.empty()) {
      auto faulty = std::make_unique<rt::FaultyFileDriver>(std::move(driver));
      for (const auto& failure : row.failures) {
        if (failure.code == rt::ErrDriver) {
          faulty->FailNextWithDriverError(failure.operation, failure.driverCode,
                                          failure.driverText);
        } else {
          faulty->FailNext(failure.operation, failure.code);
        }
      }
      driver = std::move(faulty);
    }
    FileBench bench(std::move(driver));
    auto& controller = bench.controller;
    controller.MAYCREATE = row.mayCreate;
    controller.RECOVERVALUE = row.recoverValue;
    // The first open answers at once when the file is held; only "Recover=" makes it wait.
    rt::FileSend(*bench.file, "Recover=0");

    row.arrange(situation);
    if (row.arrange == WriteProtected && WritesProtectedFiles(path)) {
      GTEST_LOG_(INFO) << row.name << ": skipped, this user writes write-protected files";
      continue;
    }
    const auto before = Contents(path);

    bench.Fill("keep me");
    const auto verdict = controller.EnsureOpen(UseNoTracking);
    EXPECT_EQ(bench.Buffer(), "keep me     ") << "the open leaves the record buffer";
    EXPECT_EQ(bench.Boxes(), row.boxes);
    EXPECT_EQ(verdict, row.verdict);
    EXPECT_EQ(bench.halts.size(), row.verdict == VerdictFatal ? 1u : 0u);
    EXPECT_EQ(controller.ACCESSMODE, row.accessAfter);
    const auto use = bench.Use();
    EXPECT_EQ(use.ERRORID, row.noted);
    EXPECT_EQ(use.ISOPEN, row.verdict == VerdictGo ? 1 : 0);
    EXPECT_EQ(rt::FileSend(*bench.file, "Recover"), row.recoverAfter);
    EXPECT_EQ(Contents(path) == before, row.fileUnchanged);

    // An open that succeeded is real: the record goes into the file.
    if (verdict == VerdictGo && (controller.ACCESSMODE & rt::kOpenWriteBits) != 0) {
      bench.Fill("new");
      EXPECT_EQ(controller.AddRecord(), VerdictGo) << rt::FileErrorText();
    }
    situation.PutRight();
    EXPECT_EQ(Program(path).Open(kReadOnly), row.reopened) << rt::FileErrorText();
    if (row.reopened != rt::ErrFileNotFound && row.reopened != rt::ErrDriver) {
      Program reader(path, KeylessLayout());
      ASSERT_EQ(reader.Open(kReadOnly), rt::ErrNone) << rt::FileErrorText();
      EXPECT_EQ(reader.ReadAll(), row.holds);
    }
  }
}

}  // namespace
