// Two stations keep one reading list on a PostgreSQL server (the tests' throwaway one): two real
// records programs, each on a virtual X server and window manager of its own (two desks), typed
// into with xdotool, the table read back with psql. The later of two changes to one book is told
// that the book changed, a book another station holds while a form saves is told so, and a
// server that does not answer is told in words.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_server.h"
#include "tools/xprobe/x_probe.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr auto kCloseWithin = 5s;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    pclose(pipe);
  }
  return output;
}

// The value of `key` in a libpq key=value connection string without quoting.
std::string Setting(const std::string& location, const std::string& key) {
  std::istringstream words(location);
  for (std::string word; words >> word;) {
    if (word.starts_with(key + "=")) return word.substr(key.size() + 1);
  }
  return {};
}

// One desk: a virtual X server with a window manager, a home of its own and the records program
// started on it, which the user drives with the keyboard.
class Station {
 public:
  Station(const std::string& name, const fs::path& home) : name_(name), home_(home / name) {
    fs::create_directories(home_);
  }
  bool Ready() {
    if (!server_.Running()) return false;
    manager_ = std::make_unique<e2e::WindowManager>(OPENBOX, server_.Display());
    return probe_.Connected() && probe_.WindowManagerManages(kPatience);
  }
  void Start(const std::string& database) {
    records_ = std::make_unique<e2e::ChildProcess>(
        RECORDS_BINARY, std::vector<std::string>{"--database=" + database},
        std::map<std::string, std::string>{{"DISPLAY", server_.Display()},
                                           {"XDG_DATA_HOME", (home_ / "data").string()},
                                           {"XDG_CONFIG_HOME", (home_ / "config").string()}},
        (home_ / "records.out").string());
  }
  void Xdotool(const std::string& arguments) {
    const std::string command = "DISPLAY=" + server_.Display() + " " + XDOTOOL + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Keys(const std::string& keys) { Xdotool("key --delay 60 " + keys); }
  void Field(char letter, const std::string& text) {
    Keys(std::string("alt+") + letter + " End shift+Home BackSpace");
    Xdotool("type --delay 30 '" + text + "'");
  }
  // Waits for the window with this caption to be up and to hold the keyboard focus.
  xprobe::XWindowId Opened(const std::string& caption) {
    const auto window = probe_.FindWindow(caption, kPatience);
    EXPECT_TRUE(window) << name_ << ": no window captioned \"" << caption
                        << "\"; the program said: " << ReadFile(home_ / "records.out");
    if (!window) return 0;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe_.FocusedWindow() != *window && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(probe_.FocusedWindow(), *window) << name_ << ": " << caption << " has no focus";
    std::this_thread::sleep_for(200ms);  // let it draw
    return *window;
  }
  ::testing::AssertionResult Closed(const std::string& caption) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe_.FindWindow(caption, 0ms)) {
      if (std::chrono::steady_clock::now() >= until) {
        return ::testing::AssertionFailure() << name_ << ": " << caption << " is still open";
      }
      std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionSuccess();
  }
  void Screenshot(xprobe::XWindowId window, const std::string& shot) {
    const rt::Rect r = probe_.Geometry(window);
    constexpr int kMargin = 24;
    fs::create_directories(SCREENSHOTS);
    const std::string command =
        "DISPLAY=" + server_.Display() + " import -window root -crop " +
        std::to_string(r.right - r.left + 2 * kMargin) + "x" +
        std::to_string(r.bottom - r.top + 2 * kMargin) + "+" + std::to_string(r.left - kMargin) +
        "+" + std::to_string(r.top - kMargin) + " +repage '" + SCREENSHOTS + "/" + shot + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The program ends with exit code 0 once its list is closed, or by itself.
  void ExpectExitZero(bool closeList = true) {
    if (closeList) {
      ASSERT_TRUE(probe_.AskWindowManagerToClose(Opened("Books")));
    }
    int signal = 0;
    const auto code = records_->WaitExit(kCloseWithin, &signal);
    ASSERT_TRUE(code) << name_
                      << (signal != 0 ? ": ended by signal " + std::to_string(signal)
                                      : std::string(": still running"));
    EXPECT_EQ(*code, 0);
  }
  std::string Said() const { return ReadFile(home_ / "records.out"); }

 private:
  std::string name_;
  fs::path home_;
  e2e::XvfbServer server_{XVFB};
  xprobe::XProbe probe_{server_.Display()};
  std::unique_ptr<e2e::WindowManager> manager_;  // ends before the server does
  std::unique_ptr<e2e::ChildProcess> records_;   // ends before the manager does
};

// A session of psql's that holds the books' rows locked (SELECT ... FOR UPDATE) until it goes.
class RowLock {
 public:
  RowLock(const std::string& connection, const fs::path& output) : output_(output) {
    const std::string command =
        std::string(PSQL) + " -X -q '" + connection + "' >'" + output.string() + "' 2>&1";
    psql_ = popen(command.c_str(), "w");
    std::fputs("BEGIN;\nSELECT title FROM books FOR UPDATE;\n\\echo held\n", psql_);
    std::fflush(psql_);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (ReadFile(output_).find("held") == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
  }
  // Whether the rows were locked: psql said "held" and nothing else went wrong.
  bool Held() const {
    const auto said = ReadFile(output_);
    return said.find("held") != std::string::npos && said.find("ERROR") == std::string::npos;
  }
  ~RowLock() {
    std::fputs("COMMIT;\n", psql_);
    pclose(psql_);
  }

 private:
  fs::path output_;
  FILE* psql_ = nullptr;
};

class RecordsOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* state = std::getenv("KAVRIN_TEST_POSTGRES");
    ASSERT_NE(state, nullptr) << "ctest's postgres fixture names the server";
    std::string location;
    std::getline(std::ifstream(state), location);
    host_ = Setting(location, "host");
    port_ = Setting(location, "port");
    database_ = "e2e_" + std::to_string(getpid());
    server_ = location;
    Psql(server_, "DROP DATABASE IF EXISTS " + database_);
    ASSERT_EQ(Psql(server_, "CREATE DATABASE " + database_), "");
    home_ = fs::temp_directory_path() / ("kavrin-records-server-e2e-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override {
    Psql(server_, "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    fs::remove_all(home_);
  }

  // The list's location as the user gives it: libpq's own URI form, the socket folder as host.
  std::string Uri() const {
    return "postgresql://kavrin@/" + database_ + "?host=" + host_ + "&port=" + port_;
  }
  std::string Books() const {
    return "host=" + host_ + " port=" + port_ + " user=kavrin dbname=" + database_;
  }
  std::string Psql(const std::string& connection, const std::string& sql) const {
    return Output(std::string(PSQL) + " -X -q -At -F '|' '" + connection + "' -c \"" + sql +
                  "\" 2>&1");
  }
  // The books as psql reads them, one line each: title|author|pages.
  std::string Stored() const {
    return Psql(Books(), "SELECT title, author, pages FROM books ORDER BY rowid");
  }
  ::testing::AssertionResult StoredBecomes(const std::string& expected) const {
    std::string stored;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      stored = Stored();
      if (stored == expected) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    return ::testing::AssertionFailure() << "the server holds:\n" << stored;
  }

  std::string server_;
  std::string host_;
  std::string port_;
  std::string database_;
  fs::path home_;
};

TEST_F(RecordsOnServer, TwoStationsShareTheBooksAndAreToldOfEachOthersWork) {
  Station first("first", home_);
  Station second("second", home_);
  ASSERT_TRUE(first.Ready());
  ASSERT_TRUE(second.Ready());

  first.Start(Uri());
  ASSERT_NE(first.Opened("Books"), 0u);
  EXPECT_TRUE(StoredBecomes("")) << "the first run makes the table";
  first.Keys("alt+i");
  first.Opened("New Book");
  first.Field('t', "Dune");
  first.Field('a', "Frank Herbert");
  first.Field('p', "412");
  first.Keys("alt+s");
  EXPECT_TRUE(first.Closed("New Book"));
  ASSERT_TRUE(StoredBecomes("Dune|Frank Herbert|412\n"));

  // Both open the book; the first saves a change, then the second saves over it and is told.
  second.Start(Uri());
  second.Opened("Books");
  second.Keys("alt+c");
  ASSERT_NE(second.Opened("Change Book"), 0u) << "the second station lists no book";
  first.Opened("Books");
  first.Keys("alt+c");
  first.Opened("Change Book");
  first.Field('a', "F. Herbert");
  first.Keys("alt+s");
  EXPECT_TRUE(first.Closed("Change Book"));
  EXPECT_TRUE(StoredBecomes("Dune|F. Herbert|412\n"));

  second.Field('p', "896");
  second.Keys("alt+s");
  const auto told = second.Opened("Record Was Not Updated");
  ASSERT_NE(told, 0u) << "the second station was not told of the first one's change";
  second.Screenshot(told, "records-server-changed-elsewhere");
  second.Keys("Return");
  // The form now shows the book as the first station left it; the pages are typed again.
  second.Opened("Change Book");
  second.Field('p', "896");
  second.Keys("alt+s");
  EXPECT_TRUE(second.Closed("Change Book"));
  EXPECT_TRUE(StoredBecomes("Dune|F. Herbert|896\n")) << "both changes are kept";

  // Another station holds the book while the first one saves: told, not written; saved once free.
  {
    const RowLock lock(Books(), home_ / "psql.out");
    ASSERT_TRUE(lock.Held()) << ReadFile(home_ / "psql.out");
    first.Opened("Books");
    first.Keys("alt+c");
    first.Opened("Change Book");
    first.Field('p', "500");
    first.Keys("alt+s");
    const auto held = first.Opened("Record not read");
    ASSERT_NE(held, 0u) << "the first station was not told that the book is held";
    first.Screenshot(held, "records-server-held-elsewhere");
    first.Keys("Return");
    first.Opened("Change Book");
    EXPECT_EQ(Stored(), "Dune|F. Herbert|896\n") << "a held book takes no write";
  }
  first.Keys("alt+s");
  EXPECT_TRUE(first.Closed("Change Book"));
  EXPECT_TRUE(StoredBecomes("Dune|F. Herbert|500\n"));

  first.ExpectExitZero();
  second.ExpectExitZero();
}

TEST_F(RecordsOnServer, AServerThatDoesNotAnswerIsToldInWordsAndTheProgramEnds) {
  Station station("alone", home_);
  ASSERT_TRUE(station.Ready());
  station.Start("postgresql://kavrin:s3cret@/books?host=" + (home_ / "nowhere").string());
  const auto box = station.Opened("File Access Error");
  ASSERT_NE(box, 0u);
  station.Screenshot(box, "records-server-unreachable");
  station.Keys("Return");
  station.ExpectExitZero(false);
  EXPECT_EQ(station.Said().find("s3cret"), std::string::npos);
  EXPECT_NE(station.Said().find("the password in the location is not used"), std::string::npos)
      << station.Said();
}

}  // namespace
