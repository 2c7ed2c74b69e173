// Both programs on a headless Wayland compositor, where they choose the Qt display themselves:
// kavrin's buttons, pressed through the accessibility bus as a screen reader presses them, shape
// its window, checked pixel by pixel in the compositor's screenshot against our regions; and
// kavrin-records' controls are listed by the bus with the names their prompts give and the values
// they show: the list's columns and a stored book's row, and the book's form holding its values.
// Close, pressed through the bus, ends the run with exit code 0.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/books_file.h"
#include "tests/e2e/wayland_session.h"
#include "tools/xprobe/x_probe.h"
#include "winapi/winapi.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr auto kCloseWithin = 5s;  // a close ends the process this soon

class Session : public e2e::WaylandSession {
 public:
  Session() : WaylandSession(DBUS_DAEMON, WESTON, WESTON_SCREENSHOOTER, ATSPI_TREE) {}
  // Neither an X server nor a display of ours is named: the program must choose Qt on Wayland
  // itself.
  std::unique_ptr<e2e::ChildProcess> StartProgram(const char* program) {
    return Start(program, {}, "program",
                 {{"DISPLAY", ""}, {"KAVRIN_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  }
};

// A command's standard output.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    pclose(pipe);
  }
  return output;
}

// The tree's lines without their indentation.
std::set<std::string> Lines(const std::string& tree) {
  std::set<std::string> lines;
  std::istringstream in(tree);
  for (std::string line; std::getline(in, line);) {
    lines.insert(line.substr(std::min(line.find_first_not_of(' '), line.size())));
  }
  return lines;
}

::testing::AssertionResult Holds(const std::string& tree, const std::vector<std::string>& lines) {
  const std::set<std::string> present = Lines(tree);
  for (const std::string& line : lines) {
    if (present.count(line) == 0) {
      return ::testing::AssertionFailure() << "no line " << line << " in the tree:\n" << tree;
    }
  }
  return ::testing::AssertionSuccess();
}

// The data folder does not exist before the first run: the program makes it.
fs::path BooksFile(const e2e::WaylandSession& session) {
  return session.Home() / ".local/share/kavrin/books.sqlite";
}

// The program's tree once it holds `line` (a window opened by a press comes a moment later).
e2e::ToolRun TreeShowing(const e2e::WaylandSession& session, const std::string& program,
                         const std::string& line) {
  e2e::ToolRun tree;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  do {
    tree = session.Tree(program);
    if (Lines(tree.output).count(line) != 0) break;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < until);
  return tree;
}

void CloseAndExpectExitZero(const e2e::WaylandSession& session, e2e::ChildProcess& records) {
  const e2e::ToolRun close = session.Do("kavrin-records", "Close");
  ASSERT_EQ(close.code, 0) << close.output;
  int signal = 0;
  const auto code = records.WaitExit(kCloseWithin, &signal);
  ASSERT_TRUE(code) << (signal != 0 ? "ended by signal " + std::to_string(signal)
                                    : std::string("still running after Close"));
  EXPECT_EQ(*code, 0) << "the program said: " << session.Output("program");
}

rt::Region PixelsAndRelease(HRGN handle) {
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region.value_or(rt::Region{});
}

TEST(ProgramsOnWayland, KavrinsButtonsShapeItsWindowAsOurRegionsSay) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto kavrin = session.StartProgram(KAVRIN_BINARY);
  const e2e::ToolRun elipsa = session.Do("kavrin", "Elipsa");
  ASSERT_EQ(elipsa.code, 0) << elipsa.output << "\nkavrin said: " << session.Output("program");
  // Outlined, the window has no frame: what shows is the outline alone, on the plain background.
  std::optional<rt::Rect> area;
  const auto differences = [&](const e2e::Screenshot& shot) -> std::size_t {
    area = e2e::PaintedBounds(shot, e2e::WaylandServer::kBackground);
    if (!area) return 1;
    // An elliptic region leaves out its bounding box's last column and row: the window is one
    // pixel wider and higher than what its ellipse paints.
    const std::int32_t w = area->right - area->left;
    const std::int32_t h = area->bottom - area->top;
    const auto want =
        xprobe::PixelsOf(PixelsAndRelease(CreateEllipticRgn(0, 0, w + 1, h + 1)), w, h);
    return e2e::Differences(e2e::PaintedPixels(shot, *area, e2e::WaylandServer::kBackground), want);
  };
  const fs::path shots = SCREENSHOTS;
  const auto shaped = session.ShotWhen([&](const auto& shot) { return differences(shot) == 0; },
                                       shots / "wayland-ellipse.png");
  ASSERT_TRUE(shaped && area) << "no window; kavrin said: " << session.Output("program");
  EXPECT_EQ(differences(*shaped), 0u)
      << "pixels outside our ellipse of the window's " << area->right - area->left << " x "
      << area->bottom - area->top << " pixels, or missing inside";
  const rt::Rect corner = *area;

  const e2e::ToolRun trokut = session.Do("kavrin", "Trokut");
  ASSERT_EQ(trokut.code, 0) << trokut.output;
  const POINT corners[] = {{0, 0}, {200, 0}, {100, 200}};
  const rt::Rect screen{0, 0, shaped->width, shaped->height};
  // Over the whole screen: nothing of the window shows outside the triangle.
  const auto triangle = xprobe::PixelsOf(
      e2e::Placed(PixelsAndRelease(CreatePolygonRgn(corners, 3, WINDING)), corner.left, corner.top),
      screen.right, screen.bottom);
  const auto painted = [&](const e2e::Screenshot& shot) {
    return e2e::PaintedPixels(shot, screen, e2e::WaylandServer::kBackground);
  };
  const auto cut = session.ShotWhen([&](const auto& shot) { return painted(shot) == triangle; },
                                    shots / "wayland-triangle.png");
  ASSERT_TRUE(cut);
  EXPECT_EQ(e2e::Differences(painted(*cut), triangle), 0u)
      << "pixels outside our triangle or missing inside it";
}

TEST(ProgramsOnWayland, RecordsControlsAreListedWithTheirNamesAndValues) {
  Session session;
  ASSERT_TRUE(session.Ready());
  {
    auto first = session.StartProgram(RECORDS_BINARY);  // makes the file
    const e2e::ToolRun tree = session.Tree("kavrin-records");
    ASSERT_EQ(tree.code, 0) << tree.output << "\nthe program said: " << session.Output("program");
    CloseAndExpectExitZero(session, *first);
  }
  const std::string sqlite =
      std::string(SQLITE3) + " -batch '" + BooksFile(session).string() + "' ";
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(session),
      "INSERT INTO books (title, author, pages, finished, genre, note) VALUES "
      "('The Odyssey', 'Homer', 560, '2026-03-14', 'Poetry', 'Read aloud')"));
  const std::string stored =
      sqlite + "'SELECT title, author, pages, finished, genre, note FROM books ORDER BY rowid'";
  const std::string book = "The Odyssey|Homer|560|2026-03-14|Poetry|Read aloud\n";
  ASSERT_EQ(Output(stored), book);

  auto records = session.StartProgram(RECORDS_BINARY);
  const e2e::ToolRun list = session.Tree("kavrin-records");
  ASSERT_EQ(list.code, 0) << list.output << "\nthe program said: " << session.Output("program");
  EXPECT_TRUE(Holds(list.output, {
                                     "filler \"Books\"",
                                     "table column header \"Title\"",
                                     "table column header \"Author\"",
                                     "table column header \"Finished\"",
                                     "table column header \"Genre\"",
                                     "table cell \"The Odyssey\" actions=Toggle",
                                     "table cell \"Homer\" actions=Toggle",
                                     "table cell \"2026-03-14\" actions=Toggle",
                                     "table cell \"Poetry\" actions=Toggle",
                                     "push button \"Insert\" actions=Press,SetFocus",
                                     "push button \"Change\" actions=Press,SetFocus",
                                     "push button \"Delete\" actions=Press,SetFocus",
                                     "push button \"Close\" actions=Press,SetFocus",
                                 }));

  // The book's form: each entry named by the prompt before it, holding the book's value.
  const e2e::ToolRun change = session.Do("kavrin-records", "Change");
  ASSERT_EQ(change.code, 0) << change.output;
  const e2e::ToolRun form = TreeShowing(session, "kavrin-records", "filler \"Change Book\"");
  EXPECT_TRUE(Holds(form.output, {
                                     "label \"Title:\"",
                                     "text \"Title:\" text=\"The Odyssey\" actions=SetFocus",
                                     "label \"Author:\"",
                                     "text \"Author:\" text=\"Homer\" actions=SetFocus",
                                     "label \"Pages:\"",
                                     "text \"Pages:\" text=\"560\" actions=SetFocus",
                                     "label \"Finished:\"",
                                     "text \"Finished:\" text=\"2026-03-14\" actions=SetFocus",
                                     "label \"Genre:\"",
                                     "tree \"Genre:\"",
                                     "table cell \"Poetry\" actions=Toggle",
                                     "label \"Note:\"",
                                     "text \"Note:\" text=\"Read aloud\" actions=SetFocus",
                                     "push button \"Save\" actions=Press,SetFocus",
                                     "push button \"Cancel\" actions=Press,SetFocus",
                                 }));
  const e2e::ToolRun cancel = session.Do("kavrin-records", "Cancel");
  ASSERT_EQ(cancel.code, 0) << cancel.output;
  CloseAndExpectExitZero(session, *records);
  EXPECT_EQ(Output(stored), book) << "a form left with Cancel changed the book";
}

// What a screen reader writes into an entry, inserted as its user types or set whole, is held to
// the field's size as typing is: the date's 10 bytes.
TEST(ProgramsOnWayland, WhatAReaderWritesIsHeldToTheFieldsSize) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto records = session.StartProgram(RECORDS_BINARY);
  const e2e::ToolRun insert = session.Do("kavrin-records", "Insert");
  ASSERT_EQ(insert.code, 0) << insert.output << "\nthe program said: " << session.Output("program");
  ASSERT_EQ(TreeShowing(session, "kavrin-records", "filler \"New Book\"").code, 0);
  struct Case {
    const char* how;
    const char* written;
    const char* held;
  };
  for (const Case& c : {Case{"--type", "2026-03-14 or so", "2026-03-14"},
                        Case{"--set", "2027-01-01 and more", "2027-01-01"}}) {
    SCOPED_TRACE(c.how);
    const e2e::ToolRun written = session.Reader({"kavrin-records", c.how, "Finished:", c.written});
    ASSERT_EQ(written.code, 0) << written.output;
    EXPECT_TRUE(
        Holds(session.Tree("kavrin-records").output,
              {"text \"Finished:\" text=\"" + std::string(c.held) + "\" actions=SetFocus"}));
  }
}

// Every control of a form is named as a screen reader's user needs: an entry by the prompt
// before it, a button by its caption, a group by its caption and not the controls inside it, a
// list and a sheet that no prompt labels by the window's caption; a list's headings are its column
// headers, its rows' columns its cells, and a sheet's tabs its page tabs.
TEST(ProgramsOnWayland, EveryControlIsNamedAsItsLabelSays) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto form =
      session.Start(CONTROLS_BINARY, {"3"}, "program", {{"DISPLAY", ""}, {"KAVRIN_DISPLAY", "qt"}});
  const e2e::ToolRun tree = session.Tree("kavrin-e2e-controls");
  ASSERT_EQ(tree.code, 0) << tree.output << "\nthe program said: " << session.Output("program");
  EXPECT_TRUE(Holds(tree.output, {
                                     "filler \"Controls\"",
                                     "label \"Name:\"",
                                     "text \"Name:\" text=\"\" actions=SetFocus",
                                     "push button \"Toolbar\" actions=Press",
                                     "tree \"Controls\"",
                                     "table column header \"Title\"",
                                     "table column header \"Year\"",
                                     "table cell \"Dune\" actions=Toggle",
                                     "table cell \"1965\" actions=Toggle",
                                     "page tab \"First\" actions=Press",
                                     "page tab \"Second\" actions=Press",
                                     "panel \"Options\"",
                                     "text \"\" text=\"\" actions=SetFocus",
                                     "push button \"Save\" actions=Press,SetFocus",
                                 }));
  // The sheet holds the tab list (which the toolkit names by the tab selected).
  EXPECT_NE(tree.output.find("    filler \"Controls\"\n      page tab list"), std::string::npos)
      << tree.output;
  for (const std::string& line : Lines(tree.output)) {
    EXPECT_NE(line.rfind("text \"Options\"", 0), 0u) << "a control in the group named by it";
    EXPECT_NE(line.rfind("tree \"\"", 0), 0u) << "a nameless list";
  }
}

}  // namespace
