// The list's and the form's places, the selected book, the list's column widths and order and a
// maximised window, remembered in the program's profile from one run to the next, and a profile
// with nonsense in it.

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
  // What the runs asked of the display that starts with `start`, in order.
  std::vector<std::string> Logged(const std::string& start) const {
    std::vector<std::string> lines;
    for (const auto& line : display->Log()) {
      if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The widths of the columns but the last of the list window that opened last.
  std::vector<std::int32_t> Widths() const {
    for (auto shown = display->Windows().rbegin(); shown != display->Windows().rend(); ++shown) {
      if (shown->definition.caption == "Books")
        return display->ColumnWidths(shown->handle, kBookList);
    }
    return {};
  }
  // As another tool writes it, once what the last run wrote is on disk.
  void WriteProfile(const std::string& text) const {
    rt::ProfileFlush();
    std::filesystem::create_directories(Profile().parent_path());
    std::ofstream(Profile()) << text;
    rt::ProfileFlush();  // read the file as it is now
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

// Columns dragged wider, the list sorted by author the other way and the window maximised: the
// next run opens so, with the same book selected, and un-maximising gives back the size the
// window had before it was maximised.
TEST_P(WindowMemoryTest, ColumnsOrderAndAMaximisedWindowAreThereAgainInTheNextRun) {
  Seed({{"Anna Karenina", "Tolstoy", 0, "", "", ""},
        {"Dune", "Herbert", 0, "", "", ""},
        {"Emma", "Austen", 0, "", "", ""}});
  display->In("Books")
      .Resize(700, 420)
      .DragColumns(kBookList, {150, 90, 70})
      .PressHeading(kBookList, 2)
      .PressHeading(kBookList, 2)
      .NewSelection(kBookList, 2)  // Herbert's, in the author order backwards
      .Maximise()
      .Close();
  BookListProc(*books);
  EXPECT_EQ(Widths(), (std::vector<std::int32_t>{150, 90, 70}));

  NextRun();
  display->In("Books").Close();
  BookListProc(*books);
  EXPECT_EQ(Logged("place "), std::vector<std::string>{"place 0 0 700 420"});
  EXPECT_EQ(Logged("maximise "), std::vector<std::string>{"maximise Books"});
  EXPECT_EQ(Logged("columns "), std::vector<std::string>{"columns 1 150,90,70"});
  EXPECT_EQ(Widths(), (std::vector<std::int32_t>{150, 90, 70}));
  EXPECT_EQ(Logged("sorted ").back(), "sorted 1 2 down");
  const auto* list = display->List("Books", kBookList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rows.size(), 3u);
  EXPECT_EQ(list->rows[0].substr(0, list->rows[0].find('\t')), "Anna Karenina");  // Tolstoy
  EXPECT_EQ(list->selection, 2);
  EXPECT_EQ(list->rows[1].substr(0, list->rows[1].find('\t')), "Dune");
}

// What another tool may have written for the list: nonsense reads as nothing known (the widths
// fitted to the headings, title order, a window not maximised); numbers out of bounds are kept
// within them.
TEST_P(WindowMemoryTest, WhatTheListKeepsReadsAsNothingKnownWhenItIsNotWhatTheProgramWrites) {
  const std::vector<std::int32_t> fitted = {42, 48, 60};  // the headless display's, by heading
  struct Case {
    const char* name;
    const char* entries;
    std::vector<std::int32_t> widths;
    const char* sorted;
    bool maximised;
  };
  const Case cases[] = {
      {"as written",
       "Columns=100,90,80\nSort=2,down\nMaximised=1",
       {100, 90, 80},
       "1 2 down",
       true},
      {"spaces around", "Columns= 100 , 90 ,80\nSort= 3 , up ", {100, 90, 80}, "1 3 up", false},
      {"out of bounds", "Columns=-5,0,999999", {12, 12, 16384}, "1 1 up", false},
      {"too few widths", "Columns=100,90", fitted, "1 1 up", false},
      {"too many widths", "Columns=1,2,3,4,5", fitted, "1 1 up", false},
      {"not numbers", "Columns=wide,90,80", fitted, "1 1 up", false},
      {"empty", "Columns=\nSort=\nMaximised=", fitted, "1 1 up", false},
      {"beyond the numbers", "Columns=99999999999,90,80", fitted, "1 1 up", false},
      {"no such column", "Sort=9,down", fitted, "1 1 up", false},
      {"column zero", "Sort=0,up", fitted, "1 1 up", false},
      {"no way", "Sort=2", fitted, "1 1 up", false},
      {"another way", "Sort=2,sideways", fitted, "1 1 up", false},
      {"not a number", "Sort=author,down\nMaximised=yes", fitted, "1 1 up", false},
  };
  Seed({{"Anna Karenina", "Tolstoy", 0, "", "", ""}, {"Dune", "Herbert", 0, "", "", ""}});
  for (const Case& c : cases) {
    NextRun();
    WriteProfile(std::string("[List]\n") + c.entries + "\n");
    display->In("Books").Close();
    BookListProc(*books);
    EXPECT_EQ(Widths(), c.widths) << c.name;
    EXPECT_EQ(Logged("sorted ").back(), std::string("sorted ") + c.sorted) << c.name;
    EXPECT_EQ(Logged("maximise ").size(), c.maximised ? 1u : 0u) << c.name;
    const auto* list = display->List("Books", kBookList);
    ASSERT_NE(list, nullptr) << c.name;
    EXPECT_EQ(list->rows.size(), 2u) << c.name;
  }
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
