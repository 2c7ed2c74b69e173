// Data files through the runtime's operations, on the in-memory driver behind the fault injector.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/faulty_file_driver.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/memory/in_memory_file_driver.h"

namespace {

using Op = rt::FaultyFileDriver::Operation;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;
constexpr std::int32_t kReadOnly = rt::kOpenDenyNone;

class DataFileTest : public ::testing::Test {
 protected:
  // The default of two keys and two blobs is what the tests rely on when they use Key(2), or blob
  // -2.
  explicit DataFileTest(rt::InMemoryFileDriver::Layout layout = {.keys = 2, .blobs = 2}) {
    auto owned = std::make_unique<rt::InMemoryFileDriver>(layout);
    // The raw pointer has to be taken before the move below, which leaves `owned` null. The same
    // holds for `faults`, and both are usable only while `file` lives.
    driver = owned.get();
    auto wrapped = std::make_unique<rt::FaultyFileDriver>(std::move(owned));
    faults = wrapped.get();
    file = std::make_unique<rt::DataFile>(buffer, kSize, std::move(wrapped));
  }

  // Copies at most eight characters and adds no terminator. A shorter text would leave the old
  // tail in place, so callers pad theirs to the full size.
  void Fill(const std::string& text) { text.copy(buffer, kSize); }
  // The size is given because the buffer has no terminating zero to stop at.
  std::string Buffer() const { return std::string(buffer, kSize); }

  static constexpr std::int32_t kSize = 8;
  // Starts as something other than blanks, so that a test can see an open blank it. Declared
  // before `file`, it also outlives the data file that points to it.
  char buffer[kSize] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  rt::InMemoryFileDriver* driver = nullptr;
  rt::FaultyFileDriver* faults = nullptr;  // wraps `driver`
  std::unique_ptr<rt::DataFile> file;
};

TEST_F(DataFileTest, IdentitiesAreSerialNumbersNeverShared) {
  rt::DataFile other(
      buffer, kSize,
      std::make_unique<rt::InMemoryFileDriver>(rt::InMemoryFileDriver::Layout{.keys = 1}));
  // Two files with three keys between them give five identities, drawn from both so that a clash
  // across files would show too.
  const std::vector<std::int32_t> identities{file->Identity(), file->Key(1).Identity(),
                                             file->Key(2).Identity(), other.Identity(),
                                             other.Key(1).Identity()};
  for (std::size_t i = 0; i < identities.size(); ++i) {
    EXPECT_NE(identities[i], 0);
    // Comparing each identity only with the earlier ones covers every pair once, ten pairs for
    // five identities.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(identities[i], identities[j]);
  }
  EXPECT_EQ(file->KeyWithIdentity(file->Key(2).Identity()), &file->Key(2));
  // The lookup covers the file's own keys only: a live identity from another file gives null.
  EXPECT_EQ(file->KeyWithIdentity(other.Key(1).Identity()), nullptr);
}

TEST_F(DataFileTest, OpenAnswersLikeAFileAndScriptedFailuresComeFirst) {
  struct Step {
    const char* what;
    std::int32_t code;
  };
  // These two drivers are called directly, with no data file around them, so the outcome is in the
  // returned value and not in the error state.
  rt::InMemoryFileDriver missing({.exists = false});
  rt::InMemoryFileDriver badKeys({.keysValid = false});
  EXPECT_EQ(missing.Open(kReadWrite).code, rt::ErrFileNotFound);
  EXPECT_EQ(badKeys.Open(kReadWrite).code, rt::ErrInvalidKey);
  // Build is what makes the keys valid, so the same open that was refused above now succeeds.
  // Create does likewise for the missing file.
  EXPECT_EQ(badKeys.Build().code, rt::ErrNone);
  EXPECT_EQ(badKeys.Open(kReadWrite).code, rt::ErrNone);
  EXPECT_EQ(missing.Create().code, rt::ErrNone);
  EXPECT_EQ(missing.Open(kReadWrite).code, rt::ErrNone);

  // Scripted failures queue up and each serves one call. The first open gives 5, the second 33,
  // the third reaches the driver and succeeds, and the fourth gets the driver's own answer that
  // the file is open.
  faults->FailNext(Op::Open, rt::ErrAccessDenied).FailNext(Op::Open, 33);
  for (const auto& step : {Step{"scripted 5", rt::ErrAccessDenied}, Step{"scripted 33", 33},
                           Step{"opens", rt::ErrNone}, Step{"open already", rt::ErrAlreadyOpen}}) {
    rt::FileOpen(*file, kReadWrite);
    EXPECT_EQ(rt::RuntimeErrorCode(), step.code) << step.what;
  }
  // The injector logs the mode of all four opens, including the two it failed itself.
  EXPECT_EQ(faults->OpenModes(),
            (std::vector<std::int32_t>{kReadWrite, kReadWrite, kReadWrite, kReadWrite}));
}

TEST_F(DataFileTest, DriverErrorsReachTheErrorStateAsCode90) {
  // The failure is used up by one build, so the second build below reaches the driver.
  faults->FailNextWithDriverError(Op::Build, "E17", "Disk full");
  rt::FileBuild(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrDriver);
  EXPECT_EQ(rt::FileErrorCode(), "E17");
  EXPECT_EQ(rt::FileErrorText(), "Disk full");
  rt::FileBuild(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  // A later success clears the driver's text as well as the code.
  EXPECT_EQ(rt::FileErrorText(), "");
}

TEST_F(DataFileTest, OpeningBlanksTheBufferAndTheBlobs) {
  // Set before the open, so that the blank read afterwards is the open's doing.
  rt::FileSetProperty(*file, rt::PropBlobContents, -1, std::string("note"));
  rt::FileOpen(*file, kReadWrite);
  EXPECT_EQ(Buffer(), "        ");
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropBlobContents, -1).Text(), "");
}

TEST_F(DataFileTest, RecordsRoundTripByPositionInRecordOrderAndByKey) {
  rt::FileOpen(*file, kReadWrite);
  Fill("first   ");
  rt::FileSetProperty(*file, rt::PropBlobContents, -2, std::string("blob two"));
  rt::FileAdd(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  // Both positions are for the record just added, one in record order and one by the second key.
  const auto inOrder = rt::FilePosition(*file);
  const auto byKey = rt::FilePosition(file->Key(2));
  Fill("second  ");
  // Empties the blob, so that "blob two" read back further down can only come from the stored
  // record.
  rt::FileSetProperty(*file, rt::PropBlobContents, -2, std::string());
  rt::FileAdd(*file);
  EXPECT_NE(rt::FilePosition(*file), inOrder);

  rt::FileReget(file->Key(2), byKey);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(Buffer(), "first   ");
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropBlobContents, -2).Text(), "blob two");
  // Reading through a key makes that key the file's current order. Reading through the file
  // itself, at the end of the test, sets it back to 0.
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), file->Key(2).Identity());

  // A position re-reads only by the order it was taken in.
  rt::FileReget(*file, byKey);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  rt::FileReget(file->Key(1), byKey);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  rt::FileReget(*file, "999");
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  EXPECT_EQ(Buffer(), "first   ") << "a failed read leaves the buffer";

  rt::FileReget(*file, inOrder);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), 0);
}

TEST_F(DataFileTest, PutAndDeleteWorkOnTheCurrentRecord) {
  // Seeding puts the record straight into the driver and returns a position that a reget accepts,
  // with no add through the data file.
  const auto position = driver->Seed({.data = "old"});
  rt::FileOpen(*file, kReadWrite);
  rt::FileReget(*file, position);
  EXPECT_EQ(Buffer(), "old     ") << "a shorter stored record is padded with spaces";
  Fill("new     ");
  // Put writes over the record last read, so the count of records stays at one.
  rt::FilePut(*file);
  ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  ASSERT_EQ(driver->Records().size(), 1u);
  EXPECT_EQ(driver->Records()[0].data, "new     ");
  rt::FileDelete(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone);
  EXPECT_TRUE(driver->Records().empty());
  // A delete leaves no current record: the position is empty and the put that follows has nothing
  // to write to.
  EXPECT_EQ(rt::FilePosition(*file), "");
  rt::FilePut(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
}

TEST_F(DataFileTest, WritesNeedTheFileOpenWithWriteAccess) {
  rt::FileAdd(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotOpen);
  // A read-only open succeeds, and the refusal comes only at the write.
  rt::FileOpen(*file, kReadOnly);
  rt::FileAdd(*file);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrAccessDenied);
  EXPECT_TRUE(driver->Records().empty());
}

TEST_F(DataFileTest, PropertiesDescribeTheFile) {
  struct Case {
    std::int32_t property;
    std::int32_t index;
    std::int64_t expected;
  };
  // Keys are numbered from 1, so with two keys number 3 answers 0 instead of an identity.
  for (const auto& c :
       {Case{rt::PropKeyCount, 0, 2}, Case{rt::PropBlobCount, 0, 2}, Case{rt::PropThreaded, 0, 0},
        Case{rt::PropOrderKey, 0, 0}, Case{rt::PropKeyByNumber, 1, file->Key(1).Identity()},
        Case{rt::PropKeyByNumber, 2, file->Key(2).Identity()}, Case{rt::PropKeyByNumber, 3, 0}}) {
    EXPECT_EQ(rt::FileGetProperty(*file, c.property, c.index).Number(), c.expected)
        << c.property << " at " << c.index;
  }
  rt::FileSetProperty(*file, rt::PropOrderKey, 0, std::int64_t{file->Key(1).Identity()});
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropOrderKey).Number(), file->Key(1).Identity());
  rt::FileSetProperty(*file, rt::PropRecordHeld, 0, std::int64_t{1});
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropRecordHeld).Number(), 1);
  EXPECT_EQ(rt::FileGetProperty(*file, rt::PropFileLocked).Number(), 0);
  // Blob numbers outside the record's blobs hold nothing.
  rt::FileSetProperty(*file, rt::PropBlobContents, -3, std::string("lost"));
  // Blobs count down from -1: -1 is the first and -2 the second. With two blobs, both -3 and 1
  // fall outside, and the list stays as it was.
  rt::FileSetProperty(*file, rt::PropBlobContents, 1, std::string("lost"));
  EXPECT_EQ(file->Blobs(), (std::vector<std::string>{"", ""}));
}

TEST_F(DataFileTest, DriverCommandsAreLoggedAndAnswerThePreviousSetting) {
  EXPECT_EQ(rt::FileSend(*file, "Recover=5"), "");
  // The answer is the setting before the command: nothing at first, then 5. A command without a
  // value answers the current one, -3.
  EXPECT_EQ(rt::FileSend(*file, "Recover=-3"), "5");
  EXPECT_EQ(rt::FileSend(*file, "Recover"), "-3");
  EXPECT_EQ(faults->Commands(), (std::vector<std::string>{"Recover=5", "Recover=-3", "Recover"}));
}

}  // namespace
