// The cases every data-file driver must pass, run over each driver through the runtime's
// operations: one test body per behaviour, instantiated for the in-memory and the SQLite driver.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "tests/data/driver_cases.h"

namespace {

using driver_cases::Item;
using driver_cases::MakeItem;
using driver_cases::Start;

constexpr std::int32_t kReadWrite = 0x42;
constexpr std::int32_t kReadOnly = 0x40;

class FileDriverCases : public ::testing::TestWithParam<driver_cases::Backend> {
 protected:
  // Makes the file (in `start`'s state) and the program's data file over it.
  void Make(Start start = Start::Ready) {
    file.reset();
    file =
        std::make_unique<rt::DataFile>(reinterpret_cast<char*>(&buffer), sizeof buffer,
                                       GetParam().make(folder, driver_cases::ItemLayout(), start));
  }
  void OpenReady() {
    Make();
    rt::FileOpen(*file, kReadWrite);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  }
  void Add(const Item& item, const std::string& note = {}) {
    buffer = item;
    file->Blobs()[0] = note;
    rt::FileAdd(*file);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  }
  std::string Name() const {
    const std::string name(buffer.NAME, sizeof buffer.NAME);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
  // The names FileNext reads from here to the end.
  std::vector<std::string> ReadOn() {
    std::vector<std::string> names;
    for (rt::FileNext(*file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(*file)) {
      names.push_back(Name());
    }
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
    return names;
  }

  driver_cases::ScratchFolder folder;
  Item buffer{};
  std::unique_ptr<rt::DataFile> file;
};

using Names = std::vector<std::string>;

TEST_P(FileDriverCases, OpenAnswersMissingFilesStaleKeysAndSecondOpensAsTheFallbacksExpect) {
  Make(Start::Missing);
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrFileNotFound);
  rt::FileCreate(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAlreadyOpen);
  rt::FileCreate(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAlreadyOpen) << "an open file is not made anew";

  Make(Start::KeysToBuild);
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrInvalidKey);
  rt::FileBuild(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
}

TEST_P(FileDriverCases, EveryFieldAndBlobRoundTripsByPositionInRecordOrderAndByKey) {
  OpenReady();
  Add(MakeItem("pear", -7, 2.5, "ab"), std::string("a\0blob", 6));
  const auto inOrder = rt::FilePosition(*file);
  const auto byKey = rt::FilePosition(file->Key(2));
  const auto added = buffer;
  Add(MakeItem("plum", 3));

  rt::FileReget(file->Key(2), byKey);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(std::memcmp(&buffer, &added, sizeof buffer), 0);
  EXPECT_EQ(file->Blobs()[0], std::string("a\0blob", 6));
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), file->Key(2).Identity());

  struct Case {
    const char* what;
    std::function<void()> read;
  } cases[] = {
      {"a key's position in record order", [&] { rt::FileReget(*file, byKey); }},
      {"a key's position by another key", [&] { rt::FileReget(file->Key(1), byKey); }},
      {"no such record", [&] { rt::FileReget(*file, "999"); }},
      {"not a position", [&] { rt::FileReget(*file, "x1"); }},
  };
  for (const auto& c : cases) {
    c.read();
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << c.what;
    EXPECT_EQ(Name(), "pear") << c.what << " leaves the buffer";
  }
  rt::FileReget(*file, inOrder);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), 0);
}

TEST_P(FileDriverCases, PutAndDeleteWorkOnTheCurrentRecordOnly) {
  OpenReady();
  Add(MakeItem("old", 1), "first note");
  const auto position = rt::FilePosition(*file);
  Add(MakeItem("other", 2));
  rt::FileReget(*file, position);
  buffer = MakeItem("new", 5, 1.25);
  file->Blobs()[0] = "second note";
  rt::FilePut(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  rt::FileSet(*file);
  EXPECT_EQ(ReadOn(), (Names{"new", "other"}));
  rt::FileReget(*file, position);
  EXPECT_EQ(std::int32_t{buffer.COUNT}, 5);
  EXPECT_EQ(file->Blobs()[0], "second note");

  rt::FileDelete(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(rt::FilePosition(*file), "");
  rt::FilePut(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  rt::FileDelete(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  rt::FileSet(*file);
  EXPECT_EQ(ReadOn(), (Names{"other"}));
}

TEST_P(FileDriverCases, SequentialReadsGoInRecordOrderOrByTheKeysValues) {
  OpenReady();
  // Counts whose bytes sort otherwise than their values, and equal names.
  Add(MakeItem("cherry", 2));
  Add(MakeItem("apple", -1));
  Add(MakeItem("banana", 256));
  Add(MakeItem("apple", 3));
  struct Row {
    const char* order;
    std::int32_t key;  // 0 = record order
    Names names;
  };
  for (const auto& row : {
           Row{"record order", 0, {"cherry", "apple", "banana", "apple"}},
           Row{"one text field", 1, {"apple", "apple", "banana", "cherry"}},
           Row{"a number, then a text", 2, {"apple", "cherry", "apple", "banana"}},
       }) {
    if (row.key == 0) {
      rt::FileSet(*file);
    } else {
      rt::FileSet(file->Key(row.key));
    }
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << row.order;
    EXPECT_EQ(ReadOn(), row.names) << row.order;
    rt::FileNext(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << row.order << ": still after the last";
  }
  // Equal names come in record order: the second apple has count 3.
  rt::FileSet(file->Key(1));
  rt::FileNext(*file);
  rt::FileNext(*file);
  EXPECT_EQ(std::int32_t{buffer.COUNT}, 3);
}

TEST_P(FileDriverCases, SequentialReadsGoOnFromARegetAndOverDeletes) {
  OpenReady();
  for (const char* name : {"d", "b", "a", "c"}) Add(MakeItem(name, 0));
  rt::FileSet(file->Key(1));
  rt::FileNext(*file);
  const auto atA = rt::FilePosition(file->Key(1));
  rt::FileNext(*file);
  ASSERT_EQ(Name(), "b");
  rt::FileDelete(*file);
  EXPECT_EQ(ReadOn(), (Names{"c", "d"})) << "the walk goes on after a deleted record";

  rt::FileReget(file->Key(1), atA);
  EXPECT_EQ(ReadOn(), (Names{"c", "d"}));
  rt::FileSet(*file);
  Add(MakeItem("e", 0));
  EXPECT_EQ(ReadOn(), (Names{"d", "a", "c", "e"})) << "an add leaves the walk where it was";
}

TEST_P(FileDriverCases, ReadsNeedTheFileOpenAndWritesWriteAccess) {
  Make();
  struct Case {
    const char* what;
    void (*operation)(rt::DataFile&);
  };
  const Case reads[] = {{"set", [](rt::DataFile& f) { rt::FileSet(f); }},
                        {"next", [](rt::DataFile& f) { rt::FileNext(f); }}};
  const Case writes[] = {{"add", [](rt::DataFile& f) { rt::FileAdd(f); }},
                         {"put", [](rt::DataFile& f) { rt::FilePut(f); }},
                         {"delete", [](rt::DataFile& f) { rt::FileDelete(f); }}};
  for (const auto& c : reads) {
    c.operation(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen) << c.what;
  }
  for (const auto& c : writes) {
    c.operation(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen) << c.what;
  }
  rt::FileOpen(*file, kReadOnly);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << rt::FileErrorText();
  for (const auto& c : writes) {
    c.operation(*file);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied) << c.what;
  }
  rt::FileSet(*file);
  EXPECT_EQ(ReadOn(), Names{});
}

INSTANTIATE_TEST_SUITE_P(Drivers, FileDriverCases,
                         ::testing::Values(driver_cases::InMemoryBackend(),
                                           driver_cases::SqliteBackend()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
