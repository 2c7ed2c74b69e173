// The whole program from its entry point, on the headless display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "app/main_sequence.h"
#include "app/main_window.h"
#include "app/module_routines.h"
#include "app/program_globals.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/window_calls.h"
#include "runtime/program/program.h"
#include "window/requests.h"

namespace {

namespace fs = std::filesystem;
using rt::display::HeadlessDisplay;

// Runs the program inside the test process, with a headless display, a configuration folder of its
// own and an observer in place of the process's end. A test first queues the user's actions on the
// display, then calls the entry point, which returns once they are played out, and compares exit
// codes, windows, outlines and the profile's exact bytes. The runtime's settings outlive a test,
// so the fixture puts the ending and the version back afterwards.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes the folder first, since opening a stream does not. The stream is a temporary, so the text
// is on disk when the statement ends; binary mode keeps "\r\n" as given.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The pixels of a region the region calls made, which is then released.
rt::Region Pixels(HRGN region) {
  // The pixels are taken out before the handle is deleted. A region without pixels becomes an
  // empty one, so a comparison fails instead of reading an absent value.
  const std::optional<rt::Region> pixels = winapi::RegionPixels(region);
  DeleteObject(region);
  return pixels.value_or(rt::Region{});
}

rt::Region Ellipse(std::int32_t width, std::int32_t height) {
  return Pixels(CreateEllipticRgn(0, 0, width, height));
}

rt::Region Triangle() {
  const POINT corners[] = {{0, 0}, {200, 0}, {100, 200}};
  return Pixels(CreatePolygonRgn(corners, 3, WINDING));
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run side by side out of each other's
    // folder.
    config_ = fs::temp_directory_path() /
              ("kavrin-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    auto display = std::make_unique<HeadlessDisplay>();
    // Taken before the move, which leaves `display` null; the tests go on using the display
    // through this pointer.
    display_ = display.get();
    rt::display::UseDisplay(std::move(display));
    // Without an observer the first ending would exit the whole test process. The lambda holds
    // `this`, so TearDown must remove it before the fixture is gone.
    rt::SetProcessEnd(
        [this](std::int32_t code, const std::string&) { exitCodes_.push_back(code); });
  }
  void TearDown() override {
    rt::ResetProcessEnd();
    rt::SetRuntimeVersion({});
    fs::remove_all(config_);
  }

  fs::path Profile() const { return config_ / "kavrin" / "kavrin.INI"; }
  const HeadlessDisplay::ShownWindow& MainWindow() const { return display_->Windows().at(0); }

  fs::path config_;
  HeadlessDisplay* display_ = nullptr;
  std::vector<std::int32_t> exitCodes_;
};

TEST_F(ProgramTest, ARunShapesTheWindowAndEndsCleanly) {
  // Each press draws one outline and the resize draws none, hence three outlines; the last press
  // follows the resize and so gives the 300 x 180 ellipse.
  display_->Press(1).Press(2).Resize(300, 180).Press(1).Close();
  ProgramEntry();

  EXPECT_EQ(exitCodes_, std::vector<std::int32_t>{0});
  EXPECT_EQ(AppResponse, ResponseCancelled);
  ASSERT_EQ(display_->Windows().size(), 1u);  // the edit-in-place windows are never shown
  EXPECT_EQ(MainWindow().definition.caption, "Caption");
  ASSERT_EQ(MainWindow().definition.controls.size(), 2u);
  EXPECT_EQ(MainWindow().definition.controls[0].text, "Elipsa");
  EXPECT_EQ(MainWindow().definition.controls[1].text, "Trokut");
  EXPECT_FALSE(MainWindow().open);
  ASSERT_FALSE(display_->FocusChanges().empty());
  EXPECT_EQ(display_->FocusChanges().front(), 1);

  const auto& outlines = display_->Outlines(MainWindow().handle);
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_EQ(outlines[0], Ellipse(390, 221));  // 260 x 136 units in the nominal font
  // The triangle has fixed corners, so the window's size does not enter into it.
  EXPECT_EQ(outlines[1], Triangle());
  EXPECT_EQ(outlines[2], Ellipse(300, 180));

  // An empty list still writes its count, which creates the file.
  EXPECT_EQ(ReadFile(Profile()), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(ProgramTest, TheEditInPlaceWindowsArePreparedForTheWholeRunOnly) {
  rt::RuntimeStartUp(KavrinProgram(), 0);
  ASSERT_NE(MultiWindow, nullptr);
  ASSERT_NE(TextWindow, nullptr);
  EXPECT_EQ(MultiWindow->Definition().caption, "Choose items and order");
  EXPECT_EQ(TextWindow->Definition().controls.at(0).font, "Courier New");
  EXPECT_FALSE(MultiWindow->IsOpen());
  // A record is left in the queue on purpose, to show that close-down empties it.
  EditInPlaceQueue.buffer.TEXT = "left over";
  rt::QueueAdd(EditInPlaceQueue);
  rt::RuntimeCloseDown();
  EXPECT_EQ(MultiWindow, nullptr);
  EXPECT_EQ(TextWindow, nullptr);
  EXPECT_EQ(rt::QueueCount(EditInPlaceQueue), 0);
  EXPECT_TRUE(display_->Windows().empty());
}

TEST_F(ProgramTest, TheProcedureNameIsGoneWhenTheWindowHasClosed) {
  MainModuleRoutine(0);
  AppErrors->Start();
  // Only one module routine runs here, not the full start-up, so the window's definition has to be
  // added by hand.
  rt::AddWindowDefinition(KavrinProgram().windows.front());
  display_->Close();
  MainWindowProc();
  EXPECT_EQ(AppResponse, ResponseCancelled);
  EXPECT_EQ(AppErrors->CurrentProcedure(), "");
  EXPECT_EQ(rt::QueueCount(*AppErrors->PROCNAMES), 0);
  AppErrors->Stop();
}

TEST_F(ProgramTest, ARefusedRuntimeShowsNothingAndLeavesTheProfileAlone) {
  // One minor number below the default 261.2 is enough for the program to be refused.
  rt::SetRuntimeVersion({261, 1});
  ProgramEntry();
  EXPECT_EQ(exitCodes_, std::vector<std::int32_t>{0});
  EXPECT_TRUE(display_->Windows().empty());
  EXPECT_TRUE(display_->MessageBoxes().empty());
  // The folder was removed in SetUp, so its absence shows that nothing was written.
  EXPECT_FALSE(fs::exists(config_));
}

TEST_F(ProgramTest, AHandWrittenProfileKeepsEveryOtherLine) {
  // The section and the count entry differ in case from the names the program uses and must still
  // be found. "d,,f" checks that an empty middle field keeps its comma, and the last line has no
  // line end, which must not be added.
  const std::string before =
      "; kept as it is\r\n[Window]\r\nLeft = 10\r\n\r\n[__DONT_TOUCH_ME__]\r\nsectors=2\r\n"
      "Sectors_1=a,b,c\r\nSectors_2=d,,f\r\nSectors_3=old,entry,here\r\n[Other]\r\nx=1";
  WriteFile(Profile(), before);
  ProgramEntry();
  EXPECT_EQ(exitCodes_, std::vector<std::int32_t>{0});
  // The two listed sectors are read and written back as they were; the stale third one stays.
  EXPECT_EQ(ReadFile(Profile()), before);
}

TEST_F(ProgramTest, AnUnwritableProfileFolderStillEndsWithExitCodeZero) {
  // A plain file takes the folder's name, so the folder cannot be made, whatever rights the user
  // has.
  WriteFile(config_ / "kavrin", "a file where the folder should be");
  display_->Press(1);
  ProgramEntry();
  EXPECT_EQ(exitCodes_, std::vector<std::int32_t>{0});
  EXPECT_EQ(display_->Outlines(MainWindow().handle).size(), 1u);
}

}  // namespace
