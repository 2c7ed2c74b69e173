// The real records program on a virtual X server under a window manager: books typed into its
// forms with xdotool, the SQLite file read back with the sqlite3 tool after every step, a second
// run that finds the books again, and screenshots of the windows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tests/e2e/books_file.h"
#include "tests/e2e/records_desk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::Output;

// Whether GTK 2, whose file dialogs FLTK's native chooser shows where it can load them, is here:
// asked of the loader's cache, as loading GTK into the test would start GTK's own allocations.
bool GtkInstalled() {
  return Output("/sbin/ldconfig -p").find("libgtk-x11-2.0.so.0 ") != std::string::npos;
}

fs::path Home() {
  return fs::temp_directory_path() / ("kavrin-records-e2e-" + std::to_string(getpid()));
}

// One desk, the program on it shown by the display driver the test's parameter names.
class RecordsOnX : public ::testing::TestWithParam<const char*>, protected e2e::RecordsDesk {
 protected:
  RecordsOnX() : RecordsDesk({RECORDS_BINARY, XVFB, XDOTOOL, OPENBOX, SCREENSHOTS}, "", Home()) {}
  void SetUp() override {
    ASSERT_TRUE(Ready());
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  // The data folder does not exist before the first run: the program makes it.
  fs::path BooksFile() const { return home_ / "data" / "kavrin" / "books.sqlite"; }

  std::unique_ptr<e2e::ChildProcess> StartRecords() {
    return Start({}, {{"KAVRIN_DISPLAY", GetParam()}});
  }
  // The program as it runs where GTK is not installed, so that the FLTK display's file dialogs
  // are FLTK's own chooser. (The display sets FLTK's options itself, GTK's dialogs on, and reads
  // no preference of FLTK's that would turn them off.) A preloaded library is no sanitizer's
  // runtime, which a sanitized program wants first.
  std::unique_ptr<e2e::ChildProcess> StartRecordsWithoutGtk() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return Start({}, {{"KAVRIN_DISPLAY", GetParam()},
                      {"LD_PRELOAD", WITHOUT_GTK},
                      {"ASAN_OPTIONS",
                       std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}});
  }

  // The display's file dialog captioned so, which may hand the keyboard focus to a window of its
  // own inside it (GTK's does): a file's name put into its name field, and taken. `shot` names the
  // dialog in the screenshots' names.
  void ChooseInDialog(const std::string& caption, const std::string& name,
                      const std::string& shot = "") {
    // A file dialog builds its file model, icons and completer as it opens: seconds in the
    // sanitized build, which unwinds the whole stack of every allocation (Qt's: 6 to 12 s on a
    // loaded machine, against 0.5 s with the fast unwinder and 0.2 s unsanitized).
    constexpr std::chrono::seconds kDialogPatience{60};
    const auto dialog = probe_.FindWindow(caption, kDialogPatience);
    ASSERT_TRUE(dialog) << "no file dialog captioned \"" << caption << "\"";
    std::this_thread::sleep_for(700ms);  // let it draw and read its folder
    Screenshot(*dialog, std::string("records-file-dialog-") +
                            (caption == "Export Books" ? "save" : "open") + shot);
    // Ctrl+L opens GTK's location field where it is shut, so that a name starting with "/" loses
    // nothing to the field's opening; the other dialogs have their name field open.
    Keys("ctrl+l");
    std::this_thread::sleep_for(300ms);
    // The whole field chosen, as every toolkit's entry takes it (Ctrl+A is the line's start in
    // FLTK's), so that the name replaces what the dialog proposed.
    Keys("End shift+Home");
    if (std::string(GetParam()) == "fltk") {
      // Pasted whole from the clipboard: FLTK's own chooser completes a name as each key comes,
      // so that keys sent one by one do not spell it, and GTK's took keys late on a loaded
      // machine. xclip keeps the clipboard until the server ends or another program takes it.
      // The whole path: FLTK's own chooser takes a name alone as one in the program's current
      // folder, whatever folder it shows.
      const std::string copy = "printf '%s' '" + (home_ / name).string() +
                               "' | DISPLAY=" + server_.Display() + " " + XCLIP +
                               " -selection clipboard >/dev/null 2>&1";
      ASSERT_EQ(std::system(copy.c_str()), 0) << copy;
      Keys("ctrl+v");
    } else {
      Xdotool("type --delay 30 '" + name + "'");
    }
    Keys("Return");
    std::this_thread::sleep_for(1s);  // the dialog goes; a message box of the same caption comes
  }

  // The books as the sqlite3 tool reads them, one line each: title|author|pages|finished|genre|
  // note (a note's line break shown as \n).
  std::string Stored() const {
    return Output(std::string(SQLITE3) + " -batch -separator '|' '" + BooksFile().string() +
                  "' \"SELECT title, author, pages, finished, genre, replace(note, char(10), "
                  "'\\n') FROM books ORDER BY rowid\" 2>&1");
  }
  ::testing::AssertionResult StoredBecomes(const std::string& expected) const {
    return e2e::Becomes([this] { return Stored(); }, expected, "the file holds");
  }

  // The list goes out to a file chosen in the display's own file dialog and comes back in from
  // one, whose line that is no book is told before the others are added; then the run ends.
  // `shot` names the dialog in the screenshots' names.
  void TravelThroughTheFileDialogs(e2e::ChildProcess& records, const std::string& shot) {
    // Export: the file dialog opens in the home folder and takes the file's name.
    const fs::path exported = home_ / "books out.csv";
    Keys("alt+x");
    ChooseInDialog("Export Books", exported.filename().string(), shot);
    const std::string csv =
        "Title,Author,Pages,Finished,Genre,Note\r\n"
        "Dune,Frank Herbert,412,,Fiction,\r\n"
        "Emma,\"Jane Austen, ed.\",,,Fiction,\"Say \"\"hi\"\"\"\r\n";
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (e2e::ReadWholeFile(exported) != csv && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(e2e::ReadWholeFile(exported), csv);
    const xprobe::XWindowId written = Opened("Export Books");  // "2 books written to ..."
    ASSERT_NE(written, 0u);
    Screenshot(written, "records-export-written" + shot);
    Keys("Return");
    EXPECT_TRUE(Closed("Export Books"));

    // Import: one line is refused with its reason; Yes adds the other book.
    const fs::path imported = home_ / "more.csv";
    std::ofstream(imported, std::ios::binary) << "Title,Pages\nWalden,352\n,10\n";
    Opened("Books");
    Keys("alt+m");
    ChooseInDialog("Import Books", "more.csv", shot);  // it opens in the folder of the export
    const xprobe::XWindowId question = Opened("Import Books");
    ASSERT_NE(question, 0u);
    Screenshot(question, "records-import-refused-line" + shot);
    Keys("Return");  // Yes
    EXPECT_TRUE(
        StoredBecomes("Dune|Frank Herbert|412||Fiction|\n"
                      "Emma|Jane Austen, ed.|0||Fiction|Say \"hi\"\n"
                      "Walden||352|||\n"));
    Opened("Import Books");  // "1 book imported from more.csv."
    Keys("Return");
    EXPECT_TRUE(Closed("Import Books"));
    ExpectExitZero(records, Opened("Books"));
  }

  void Screenshot(xprobe::XWindowId window, const std::string& name) {
    RecordsDesk::Screenshot(window, name + "-" + GetParam());
  }

  // The user activates `window` (as a click on it or a taskbar does).
  void Activate(xprobe::XWindowId window) {
    Xdotool("windowactivate --sync " + std::to_string(window));
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe_.FocusedWindow() != window && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(probe_.FocusedWindow(), window) << "the focus did not move to window " << window;
    std::this_thread::sleep_for(200ms);  // let the program hear of it
  }
  // The user switches to another program's window and back to `window`.
  void SwitchAwayAndBack(xprobe::XWindowId window) {
    if (other_ == 0) other_ = probe_.ShowOwnWindow("Another program");
    Activate(other_);
    Activate(window);
  }

  // Entry `entry` of the [List] section of the program's profile as the last run left it; empty
  // when there is none.
  std::string ListEntry(const std::string& entry) const {
    std::istringstream profile(
        e2e::ReadWholeFile(home_ / "config" / "kavrin" / "kavrin-records.INI"));
    bool inList = false;
    for (std::string line; std::getline(profile, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.front() == '[') inList = line == "[List]";
      if (inList && line.rfind(entry + "=", 0) == 0) return line.substr(entry.size() + 1);
    }
    return {};
  }
  // The widths the profile keeps of the list's columns but the last.
  std::vector<int> RememberedWidths() const {
    std::vector<int> widths;
    std::istringstream text(ListEntry("Columns"));
    for (std::string width; std::getline(text, width, ',');) widths.push_back(std::stoi(width));
    return widths;
  }

  xprobe::XWindowId other_ = 0;  // another program's window, once a test has needed one
};

TEST_P(RecordsOnX, BooksTypedIntoTheFormsAreInTheFileAndInTheNextRun) {
  const std::string odyssey = "The Odyssey|Homer|560|2026-03-14|Poetry|Read aloud.\\nBook 9!\n";
  const std::string translated =
      "The Odyssey|Homer (tr. Emily Wilson)|560|2026-03-14|Poetry|Read aloud.\\nBook 9!\n";
  {
    auto records = StartRecords();
    const xprobe::XWindowId list = Opened("Books");
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(fs::exists(BooksFile())) << "the first run makes the file";

    Keys("alt+i");
    const xprobe::XWindowId form = Opened("New Book");
    ASSERT_NE(form, 0u);
    // Every window is the records program's, not kavrin's: its class and its icon.
    for (const xprobe::XWindowId window : {list, form}) {
      EXPECT_EQ(probe_.WmClass(window), "kavrin-records,Kavrin-records");
      EXPECT_EQ(probe_.IconSizes(window),
                (std::vector<std::string>{"16x16", "32x32", "48x48", "64x64", "128x128"}));
    }
    Field('t', "The Odyssey");
    Field('a', "Homer");
    Field('p', "560");
    Field('f', "2026-03-14");
    Keys("alt+g Down Down");  // from Fiction to Poetry
    Keys("alt+n");
    Xdotool("type --delay 30 'Read aloud.'");
    Keys("Return");
    Xdotool("type --delay 30 'Book 9!'");
    Screenshot(form, "records-new-book");
    Keys("alt+s");
    EXPECT_TRUE(Closed("New Book"));
    EXPECT_TRUE(StoredBecomes(odyssey)) << "after the insert";

    Opened("Books");
    Keys("alt+c");  // the new book is selected
    const xprobe::XWindowId change = Opened("Change Book");
    ASSERT_NE(change, 0u);
    Field('a', "Homer (tr. Emily Wilson)");
    Screenshot(change, "records-change-book");
    Keys("alt+s");
    EXPECT_TRUE(Closed("Change Book"));
    EXPECT_TRUE(StoredBecomes(translated)) << "after the change";

    Opened("Books");
    Keys("alt+i");
    Opened("New Book");
    Field('t', "Dune");
    Field('a', "Frank Herbert");
    Keys("alt+s");
    EXPECT_TRUE(Closed("New Book"));
    EXPECT_TRUE(StoredBecomes(translated + "Dune|Frank Herbert|0||Fiction|\n"))
        << "after the second insert";

    Opened("Books");
    Screenshot(list, "records-list");
    Keys("alt+d");  // Dune, just added, is selected
    Opened("Delete Book");
    Keys("alt+d");
    const xprobe::XWindowId confirm = Opened("Confirm Delete");
    ASSERT_NE(confirm, 0u);
    Screenshot(confirm, "records-confirm-delete");
    Keys("Return");  // Yes is the default
    EXPECT_TRUE(Closed("Delete Book"));
    EXPECT_TRUE(StoredBecomes(translated)) << "after the delete";

    ExpectExitZero(*records, Opened("Books"));
    EXPECT_TRUE(StoredBecomes(translated)) << "after the close";
  }
  // The second run lists the book: Delete finds it selected and opens its form.
  auto records = StartRecords();
  Opened("Books");
  Keys("alt+d");
  ASSERT_NE(Opened("Delete Book"), 0u) << "the second run lists no book";
  Keys("alt+d");
  Opened("Confirm Delete");
  Keys("Return");
  EXPECT_TRUE(Closed("Delete Book"));
  EXPECT_TRUE(StoredBecomes(""));
  ExpectExitZero(*records, Opened("Books"));
}

// What was typed is the form's even when the user switches to another program before saving: the
// entry left last, the multi-line note, and an entry whose text was typed over after the switch.
TEST_P(RecordsOnX, TypingSurvivesASwitchToAnotherProgram) {
  auto records = StartRecords();
  const xprobe::XWindowId list = Opened("Books");
  ASSERT_NE(list, 0u);
  Keys("alt+i");
  const xprobe::XWindowId form = Opened("New Book");
  ASSERT_NE(form, 0u);
  Field('t', "Dune");
  Field('a', "Frank Herbert");
  SwitchAwayAndBack(form);
  Keys("alt+n");
  Xdotool("type --delay 30 'Arrakis'");
  SwitchAwayAndBack(form);
  Field('p', "412");
  SwitchAwayAndBack(form);
  Keys("alt+s");
  EXPECT_TRUE(Closed("New Book"));
  EXPECT_TRUE(StoredBecomes("Dune|Frank Herbert|412||Fiction|Arrakis\n"));

  // The window manager may hand the focus to the other program's window when the form closes.
  Activate(list);
  Keys("alt+c");
  const xprobe::XWindowId change = Opened("Change Book");
  ASSERT_NE(change, 0u);
  // The manager may still be finishing the list's activation when the form opens over it.
  Activate(change);
  Field('a', "F. Herbert");
  SwitchAwayAndBack(change);
  Keys("alt+s");
  EXPECT_TRUE(Closed("Change Book"));
  EXPECT_TRUE(StoredBecomes("Dune|F. Herbert|412||Fiction|Arrakis\n"));
  Activate(list);
  ExpectExitZero(*records, list);
}

// A file whose index is damaged cannot be listed: its error shows once, and once it is answered,
// or closed on request, the program ends with exit code 0 instead of raising it again.
TEST_P(RecordsOnX, ADamagedFileShowsItsErrorOnceAndTheProgramEnds) {
  {
    auto first = StartRecords();  // makes the file
    ExpectExitZero(*first, Opened("Books"));
  }
  const std::string sqlite = std::string(SQLITE3) + " -batch '" + BooksFile().string() + "' ";
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO books (title, author, pages, finished, genre, note) "
      "SELECT 'Book ' || i, 'Author', i, '', 'Fiction', '' FROM n"));
  const long root = std::stol(
      Output(sqlite +
             "\"SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'books'\""));
  const long pageSize = std::stol(Output(sqlite + "'PRAGMA page_size'"));
  ASSERT_GT(root, 1);
  {
    // The index's root page overwritten: the table and the file's header stay whole.
    std::fstream file(BooksFile(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((root - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\x55');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    ASSERT_TRUE(file.good());
  }

  struct Case {
    const char* name;
    std::function<void(xprobe::XWindowId box)> answer;
  };
  const Case cases[] = {
      {"the box answered", [&](xprobe::XWindowId) { Keys("Return"); }},
      {"the box closed on request",
       [&](xprobe::XWindowId box) { ASSERT_TRUE(probe_.AskWindowManagerToClose(box)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto records = StartRecords();
    const xprobe::XWindowId box = Opened("File Load Error");
    ASSERT_NE(box, 0u);
    Screenshot(box, "records-damaged-file");
    c.answer(box);
    int signal = 0;
    const auto code = records->WaitExit(kCloseWithin, &signal);
    EXPECT_FALSE(probe_.FindWindow("File Load Error", 0ms)) << "the error was raised again";
    ASSERT_TRUE(code) << (signal != 0 ? "ended by signal " + std::to_string(signal)
                                      : std::string("still running after the error"));
    EXPECT_EQ(*code, 0);
  }
}

// The keyboard alone: the list's keys choose books and open their forms, Escape leaves a form
// (asking first once something was typed), the pages are checked, a missing title is told, and the
// delete form shows the book read-only. Titles in other scripts show in the list.
TEST_P(RecordsOnX, TheKeyboardRunsTheListAndTheForms) {
  {
    auto first = StartRecords();  // makes the file
    ExpectExitZero(*first, Opened("Books"));
  }
  const std::string sqlite = std::string(SQLITE3) + " -batch '" + BooksFile().string() + "' ";
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
      "INSERT INTO books (title, author, pages, finished, genre, note) "
      "SELECT printf('Book %02d', i), 'Author', i, '', 'Fiction', '' FROM n"));
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "INSERT INTO books (title, author, pages, finished, genre, note) VALUES "
      "('\u010cudo', '\u0106osi\u0107', 1, '', 'Fiction', ''), "
      "('Dune', 'Frank Herbert', 412, '', 'Fiction', ''), "
      "('\u65e5\u672c\u8a9e\u306e\u672c', '\u6751\u4e0a', 2, '', 'Fiction', ''), "
      "('\u00c9mile \U0001F4DA', 'Rousseau', 3, '', 'Fiction', '')"));
  const std::string count = "\"SELECT count(*), sum(pages) FROM books\"";
  const std::string all = Output(sqlite + count);
  ASSERT_EQ(all, "64|2248\n");

  auto records = StartRecords();
  const xprobe::XWindowId list = Opened("Books");
  ASSERT_NE(list, 0u);
  Activate(list);
  // The last rows, in title order: Čudo, Dune, Émile, 日本語の本.
  Keys("End");
  Screenshot(list, "records-every-script");
  Keys("Return");
  const xprobe::XWindowId last = Opened("Change Book");
  ASSERT_NE(last, 0u);
  Keys("Escape");  // nothing typed: no question
  EXPECT_TRUE(Closed("Change Book"));
  // The form the list's Enter opened gives the focus back to the list, on the same row: the row
  // above it is the next one Enter changes.
  Opened("Books");
  Keys("Up Return");
  ASSERT_NE(Opened("Change Book"), 0u);
  Field('p', "7");
  Keys("alt+s");
  EXPECT_TRUE(Closed("Change Book"));
  const std::string emile = "\"SELECT pages FROM books WHERE title LIKE '\u00c9mile%'\"";
  for (const auto until = std::chrono::steady_clock::now() + kPatience;
       Output(sqlite + emile) != "7\n" && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(Output(sqlite + emile), "7\n") << "Enter after the form closed changed another book";
  const std::string changed = Output(sqlite + count);
  ASSERT_EQ(changed, "64|2252\n");

  // A page down from the top chooses a book on screen, and Change works on it: its pages are
  // checked when it is saved.
  Opened("Books");
  Keys("Home Next Return");
  ASSERT_NE(Opened("Change Book"), 0u);
  Field('p', "abc");
  Keys("alt+s");
  const xprobe::XWindowId range = Opened("Range Error");
  ASSERT_NE(range, 0u);
  Screenshot(range, "records-range-error");
  Keys("Return");
  EXPECT_TRUE(Closed("Range Error"));
  Field('p', "321");
  Keys("Escape");
  const xprobe::XWindowId lost = Opened("Changes will be lost!");
  ASSERT_NE(lost, 0u);
  Screenshot(lost, "records-changes-lost");
  Keys("Return");  // Yes: they may be lost
  EXPECT_TRUE(Closed("Change Book"));
  EXPECT_EQ(Output(sqlite + count), changed) << "the cancelled change was written";

  // A new book without a title is told so in words; Escape after typing in the note asks too.
  Opened("Books");
  Keys("alt+i");
  ASSERT_NE(Opened("New Book"), 0u);
  Keys("alt+s");
  const xprobe::XWindowId untitled = Opened("Title Missing");
  ASSERT_NE(untitled, 0u);
  Screenshot(untitled, "records-title-missing");
  Keys("Return");
  EXPECT_TRUE(Closed("Title Missing"));
  Keys("alt+n");
  Xdotool("type --delay 30 'A note'");
  Keys("Escape");
  ASSERT_NE(Opened("Changes will be lost!"), 0u);
  Keys("Return");
  EXPECT_TRUE(Closed("New Book"));

  // A letter chooses the next title that starts with it; Delete opens its delete form.
  Opened("Books");
  Keys("shift+Tab Home d Delete");  // from the Insert button back to the list
  const xprobe::XWindowId remove = Opened("Delete Book");
  ASSERT_NE(remove, 0u);
  Screenshot(remove, "records-delete-book");
  Keys("alt+d");
  ASSERT_NE(Opened("Confirm Delete"), 0u);
  Keys("Return");
  EXPECT_TRUE(Closed("Delete Book"));
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (Output(sqlite + "\"SELECT count(*) FROM books WHERE title = 'Dune'\"") != "0\n" &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(Output(sqlite + count), "63|1840\n") << "Dune, the first title with a D, is gone";

  // A double-click on the first row (below the find field and the headings) opens its Change
  // form.
  Opened("Books");
  Xdotool("mousemove --window " + std::to_string(list) + " 40 72 click --repeat 2 --delay 80 1");
  ASSERT_NE(Opened("Change Book"), 0u);
  Keys("Escape");
  EXPECT_TRUE(Closed("Change Book"));
  // The list has the focus again: its Delete key reaches the program.
  Opened("Books");
  Keys("Delete");
  ASSERT_NE(Opened("Delete Book"), 0u) << "the list did not get the focus back";
  Keys("Escape");
  EXPECT_TRUE(Closed("Delete Book"));
  ExpectExitZero(*records, Opened("Books"));
}

// A book another tool wrote with a title and a note longer than the form's fields: the form shows
// them cut and marked, and saving a change of the pages keeps both whole in the file.
TEST_P(RecordsOnX, LongValuesAreShownCutAndKeptWholeWhenAnotherFieldChanges) {
  {
    auto first = StartRecords();  // makes the file
    ExpectExitZero(*first, Opened("Books"));
  }
  const std::string sqlite = std::string(SQLITE3) + " -batch '" + BooksFile().string() + "' ";
  // A title of 850 letters and a note of 7,000 two-byte ones (14,000 bytes).
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "INSERT INTO books (title, author, pages, finished, genre, note) VALUES ("
      "replace(hex(zeroblob(425)), '00', 'Ab'), 'Anonymous', 412, '', 'Fiction', "
      "replace(hex(zeroblob(7000)), '00', '\u017e'))"));
  const std::string lengths = "\"SELECT length(title), length(note), pages FROM books\"";
  ASSERT_EQ(Output(sqlite + lengths), "850|7000|412\n");

  auto records = StartRecords();
  const xprobe::XWindowId list = Opened("Books");
  ASSERT_NE(list, 0u);
  Keys("alt+c");
  const xprobe::XWindowId change = Opened("Change Book");
  ASSERT_NE(change, 0u);
  Activate(change);
  Field('p', "896");
  Screenshot(change, "records-long-values");
  Keys("alt+s");
  EXPECT_TRUE(Closed("Change Book"));
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (Output(sqlite + lengths) != "850|7000|896\n" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(Output(sqlite + lengths), "850|7000|896\n");
  Activate(list);
  ExpectExitZero(*records, list);
}

// Find and sort with the real program: three books another program wrote; "car" typed into the
// find field leaves Čarobnjak iz Oza alone (case and háček aside), so Change opens it; with the
// field emptied, a click on the Title heading puts the list the other way, so its first row (Home)
// is Zlatarovo zlato. Byte order would have put Čarobnjak after Zlatarovo instead.
TEST_P(RecordsOnX, TheFindFieldNarrowsTheListAndAHeadingSortsIt) {
  {
    auto first = StartRecords();  // makes the file
    ExpectExitZero(*first, Opened("Books"));
  }
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "INSERT INTO books (title, author, pages, finished, genre, note) VALUES "
      "('Zlatarovo zlato', 'August \u0160enoa', 380, '', 'Fiction', ''), "
      "('Dune', 'Frank Herbert', 412, '', 'Fiction', ''), "
      "('\u010carobnjak iz Oza', 'L. Frank Baum', 160, '', 'Children''s', '')"));
  const std::string zlatarovo = "Zlatarovo zlato|August \u0160enoa|";
  const std::string dune = "Dune|Frank Herbert|412||Fiction|\n";
  const std::string carobnjak = "\u010carobnjak iz Oza|L. Frank Baum|";

  auto records = StartRecords();
  const xprobe::XWindowId list = Opened("Books");
  ASSERT_NE(list, 0u);
  Field('f', "car");
  std::this_thread::sleep_for(500ms);
  Screenshot(list, "records-find");
  Keys("alt+c");
  ASSERT_NE(Opened("Change Book"), 0u);
  Field('p', "161");
  Keys("alt+s");
  EXPECT_TRUE(Closed("Change Book"));
  EXPECT_TRUE(
      StoredBecomes(zlatarovo + "380||Fiction|\n" + dune + carobnjak + "161||Children's|\n"))
      << "after the change of the one book found";

  Opened("Books");
  Field('f', "");
  std::this_thread::sleep_for(500ms);
  // The Title heading: just inside the list's upper-left corner, which stands 6 x 24 of the
  // window's 320 x 204 dialog units in.
  const rt::Rect outline = probe_.Geometry(list);
  const int width = outline.right - outline.left, height = outline.bottom - outline.top;
  Xdotool("mousemove --window " + std::to_string(list) + " " + std::to_string(width * 14 / 320) +
          " " + std::to_string(height * 29 / 204) + " click 1");
  std::this_thread::sleep_for(500ms);
  Screenshot(list, "records-sorted");
  Keys("alt+f Tab Home alt+c");
  ASSERT_NE(Opened("Change Book"), 0u);
  Field('p', "381");
  Keys("alt+s");
  EXPECT_TRUE(Closed("Change Book"));
  EXPECT_TRUE(
      StoredBecomes(zlatarovo + "381||Fiction|\n" + dune + carobnjak + "161||Children's|\n"))
      << "after the change of the first book the other way";
  ExpectExitZero(*records, Opened("Books"));
}

// A larger window gives its room to the list, with the buttons at its edges, and the next run
// opens it as large. The list goes out to a file chosen in the display's own file dialog and comes
// back in from one, whose line that is no book is told before the others are added.
TEST_P(RecordsOnX, TheListFillsItsWindowAndTravelsThroughTheFileDialogs) {
  {
    auto first = StartRecords();  // makes the file
    ExpectExitZero(*first, Opened("Books"));
  }
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "INSERT INTO books (title, author, pages, finished, genre, note) VALUES "
      "('Dune', 'Frank Herbert', 412, '', 'Fiction', ''), "
      "('Emma', 'Jane Austen, ed.', 0, '', 'Fiction', 'Say \"hi\"')"));
  {
    auto records = StartRecords();
    const xprobe::XWindowId list = Opened("Books");
    ASSERT_NE(list, 0u);
    Xdotool("windowsize --sync " + std::to_string(list) + " 900 600");
    std::this_thread::sleep_for(500ms);  // let it lay out and draw
    Screenshot(list, "records-list-larger");
    const rt::Rect larger = probe_.Geometry(list);
    ASSERT_EQ(larger.right - larger.left, 900);
    // Close stands at the bottom right corner: a click there, not where it was, ends the run.
    Xdotool("mousemove --window " + std::to_string(list) + " 870 585 click 1");
    int signal = 0;
    const auto code = records->WaitExit(kCloseWithin, &signal);
    ASSERT_TRUE(code) << "Close is not at the corner of the larger window";
    EXPECT_EQ(*code, 0);
  }
  auto records = StartRecords();
  const xprobe::XWindowId list = Opened("Books");
  ASSERT_NE(list, 0u);
  const rt::Rect again = probe_.Geometry(list);
  EXPECT_EQ(again.right - again.left, 900) << "the size of the last run";
  EXPECT_EQ(again.bottom - again.top, 600);

  // The FLTK display shows GTK's dialogs where GTK is installed, and FLTK's own chooser elsewhere:
  // both, the one a machine without GTK has first.
  const bool fltk = std::string(GetParam()) == "fltk";
  if (fltk) {
    ExpectExitZero(*records, list);
    records = StartRecordsWithoutGtk();
    ASSERT_NE(Opened("Books"), 0u);
  }
  TravelThroughTheFileDialogs(*records, fltk ? "-own" : "");
  if (!fltk || !GtkInstalled()) return;
  ASSERT_TRUE(
      e2e::WriteBooksAsAnotherProgram(BooksFile(), "DELETE FROM books WHERE title = 'Walden'"));
  fs::remove(home_ / "books out.csv");
  records = StartRecords();
  ASSERT_NE(Opened("Books"), 0u);
  TravelThroughTheFileDialogs(*records, "-gtk");
}

// The user drags the Title column wider, sorts by author the other way and maximises the window;
// the next run opens the list so, and un-maximised the window would go back to its own place.
TEST_P(RecordsOnX, AWiderColumnTheSortAndAMaximisedWindowComeBackInTheNextRun) {
  {
    auto first = StartRecords();  // makes the file
    ExpectExitZero(*first, Opened("Books"));
  }
  ASSERT_TRUE(e2e::WriteBooksAsAnotherProgram(
      BooksFile(),
      "INSERT INTO books (title, author, pages, finished, genre, note) VALUES "
      "('Dune', 'Frank Herbert', 412, '', 'Fiction', ''), "
      "('Emma', 'Jane Austen', 474, '', 'Fiction', ''), "
      "('Walden', 'Henry David Thoreau', 352, '', '', '')"));
  // Widths as a run before left them, so that the test knows where the edges are.
  const std::vector<int> before = {100, 130, 70};
  {
    auto records = StartRecords();
    ExpectExitZero(*records, Opened("Books"));
  }
  EXPECT_EQ(ListEntry("Columns"), "") << "no widths chosen: the list fits them";
  const std::string normalPlace = ListEntry("Place");
  const fs::path profile = home_ / "config" / "kavrin" / "kavrin-records.INI";
  std::string text = e2e::ReadWholeFile(profile);
  const std::size_t columns = text.find("Columns=");
  ASSERT_NE(columns, std::string::npos) << text;
  text.insert(columns + 8, "100,130,70");
  std::ofstream(profile, std::ios::binary) << text;
  // Two clicks on the Author heading, apart so that they are no double-click: by author the other
  // way. Then the Title heading's right edge dragged 60 pixels to the right, and the window
  // maximised. The headings stand just inside the list's upper edge, 24 of the window's 204
  // dialog units down, the list 6 of its 320 in; its frame takes a pixel or so.
  {
    auto records = StartRecords();
    const xprobe::XWindowId list = Opened("Books");
    ASSERT_NE(list, 0u);
    const rt::Rect outline = probe_.Geometry(list);
    const int width = outline.right - outline.left, height = outline.bottom - outline.top;
    const int edge = width * 6 / 320 + before[0] + 1;
    const std::string y = " " + std::to_string(height * 29 / 204);
    const std::string at = "mousemove --window " + std::to_string(list) + " ";
    Xdotool(at + std::to_string(edge + before[1] / 2) + y + " click 1 sleep 0.6 click 1");
    std::this_thread::sleep_for(500ms);
    Xdotool(at + std::to_string(edge) + y + " sleep 0.2 mousedown 1 " + at +
            std::to_string(edge + 30) + y + " sleep 0.1 " + at + std::to_string(edge + 60) + y +
            " sleep 0.1 mouseup 1");
    std::this_thread::sleep_for(300ms);
    probe_.AskWindowManagerToMaximise(list);
    EXPECT_TRUE(
        e2e::Becomes([&] { return std::to_string(probe_.Maximised(list)); }, "1", "maximised"));
    std::this_thread::sleep_for(500ms);  // let it lay out and draw
    Screenshot(list, "records-column-dragged-maximised");
    ExpectExitZero(*records, list);
  }
  EXPECT_EQ(ListEntry("Sort"), "2,down") << "Author clicked twice";
  const std::vector<int> dragged = RememberedWidths();
  ASSERT_EQ(dragged.size(), 3u) << ListEntry("Columns");
  EXPECT_NEAR(dragged[0], before[0] + 60, 3) << "the Title column, dragged";
  EXPECT_EQ(dragged[1], before[1]);
  EXPECT_EQ(ListEntry("Maximised"), "1");
  EXPECT_EQ(ListEntry("Place"), normalPlace) << "the place un-maximising goes back to";

  // The next run: maximised, the column as wide, by author the other way (Home chooses Jane
  // Austen's, whose name comes last), and all of it kept again as it closes.
  auto records = StartRecords();
  const xprobe::XWindowId list = Opened("Books");
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(
      e2e::Becomes([&] { return std::to_string(probe_.Maximised(list)); }, "1", "maximised"));
  std::this_thread::sleep_for(500ms);
  Screenshot(list, "records-columns-again");
  Keys("alt+f Tab Home alt+c");
  ASSERT_NE(Opened("Change Book"), 0u);
  Field('p', "475");
  Keys("alt+s");
  EXPECT_TRUE(Closed("Change Book"));
  EXPECT_TRUE(
      StoredBecomes("Dune|Frank Herbert|412||Fiction|\n"
                    "Emma|Jane Austen|475||Fiction|\n"
                    "Walden|Henry David Thoreau|352|||\n"))
      << "the first book by author the other way";
  ExpectExitZero(*records, Opened("Books"));
  EXPECT_EQ(RememberedWidths(), dragged);
  EXPECT_EQ(ListEntry("Sort"), "2,down");
  EXPECT_EQ(ListEntry("Maximised"), "1");
  EXPECT_EQ(ListEntry("Place"), normalPlace);
}

INSTANTIATE_TEST_SUITE_P(Displays, RecordsOnX, ::testing::Values("fltk", "qt"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
