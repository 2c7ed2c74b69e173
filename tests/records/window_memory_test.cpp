// The list's and the form's places and the selected book, remembered in the program's profile
// from one run to the next, and a profile with nonsense in it.

#include <fstream>

#include "runtime/profile/profile.h"
#include "tests/records/records_fixture.h"

namespace records_test {
namespace {

class WindowMemoryTest : public RecordsTest {
 protected:
  std::filesystem::path Profile() const {
    return folder.path() / "config" / "kavrin" / "kavrin-records.INI";
  }
  // The window places the runs asked for, in order.
  std::vector<std::string> Places() const {
    std::vector<std::string> places;
    for (const auto& line : display->Log()) {
      if (line.rfind("place ", 0) == 0) places.push_back(line);
    }
    return places;
  }
  // One more run of the list window, on a display of its own.
  void NextRun() {
    auto driver = std::make_unique<rt::display::HeadlessDisplay>();
    display = driver.get();
    rt::display::UseDisplay(std::move(driver));
  }
};

TEST_P(WindowMemoryTest, PlacesAndTheSelectedBookAreThereAgainInTheNextRun) {
  Seed({{"Anna Karenina", "", 0, "", "", ""},
        {"Dune", "", 0, "", "", ""},
        {"Emma", "", 0, "", "", ""}});
  display->In("Books").Resize(700, 420).NewSelection(kBookList, 2).Press(kInsertButton);
  display->In("New Book").Resize(500, 400).Press(kCancelButton);
  display->In("Books").Close();
  BookListProc(*books);
  EXPECT_EQ(Places(), std::vector<std::string>{});  // nothing was remembered yet

  NextRun();
  display->In("Books").Press(kInsertButton);
  display->In("New Book").Press(kCancelButton);
  display->In("Books").Close();
  BookListProc(*books);
  EXPECT_EQ(Places(), (std::vector<std::string>{"place 0 0 700 420", "place 0 0 500 400"}));
  EXPECT_EQ(display->List("Books", kBookList)->selection, 2);
}

// Sizes below nothing or beyond the screen, places off it, and a book that is no position: the
// windows open whole on the screen and the first book is selected.
TEST_P(WindowMemoryTest, AProfileWithNonsenseInItLeavesTheWindowsUsable) {
  Seed({{"Anna Karenina", "", 0, "", "", ""}, {"Dune", "", 0, "", "", ""}});
  std::filesystem::create_directories(Profile().parent_path());
  std::ofstream(Profile()) << "[List]\nPlace=-5000,99999,-3,100000000\nBook=zz\n"
                           << "[Form]\nPlace=20,30,forty,50\n";
  rt::ProfileFlush();  // read the file as it is now
  display->SetScreen({0, 0, 1024, 768});
  display->In("Books").Press(kInsertButton);
  display->In("New Book").Press(kCancelButton);
  display->In("Books").Close();
  BookListProc(*books);
  // The list at the screen's corner, as wide as it opened and as high as the screen; the form's
  // place is not four numbers, so it stays where it opened.
  EXPECT_EQ(Places(), std::vector<std::string>{"place 0 0 480 768"});
  EXPECT_EQ(display->List("Books", kBookList)->selection, 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowMemoryTest,
                         ::testing::Values(Storage::Memory, Storage::Sqlite));

}  // namespace
}  // namespace records_test
