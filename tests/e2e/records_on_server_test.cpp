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

#include "tests/e2e/records_desk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = e2e::RecordsDesk::kPatience;
const e2e::DeskPrograms kPrograms{RECORDS_BINARY, XVFB, XDOTOOL, OPENBOX, SCREENSHOTS};

using e2e::Output;

// The value of `key` in a libpq key=value connection string without quoting.
std::string Setting(const std::string& location, const std::string& key) {
  std::istringstream words(location);
  for (std::string word; words >> word;) {
    if (word.starts_with(key + "=")) return word.substr(key.size() + 1);
  }
  return {};
}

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
    while (e2e::ReadWholeFile(output_).find("held") == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
  }
  // Whether the rows were locked: psql said "held" and nothing else went wrong.
  bool Held() const {
    const auto said = e2e::ReadWholeFile(output_);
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
    return e2e::Becomes([this] { return Stored(); }, expected, "the server holds");
  }

  std::string server_;
  std::string host_;
  std::string port_;
  std::string database_;
  fs::path home_;
};

TEST_F(RecordsOnServer, TwoStationsShareTheBooksAndAreToldOfEachOthersWork) {
  e2e::RecordsDesk first(kPrograms, "first", home_ / "first");
  e2e::RecordsDesk second(kPrograms, "second", home_ / "second");
  ASSERT_TRUE(first.Ready());
  ASSERT_TRUE(second.Ready());

  const auto firstRun = first.Start({"--database=" + Uri()});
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
  const auto secondRun = second.Start({"--database=" + Uri()});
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
    ASSERT_TRUE(lock.Held()) << e2e::ReadWholeFile(home_ / "psql.out");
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

  first.ExpectExitZero(*firstRun, first.Opened("Books"));
  second.ExpectExitZero(*secondRun, second.Opened("Books"));
}

TEST_F(RecordsOnServer, AServerThatDoesNotAnswerIsToldInWordsAndTheProgramEnds) {
  e2e::RecordsDesk station(kPrograms, "alone", home_ / "alone");
  ASSERT_TRUE(station.Ready());
  const auto run = station.Start(
      {"--database=postgresql://kavrin:s3cret@/books?host=" + (home_ / "nowhere").string()});
  const auto box = station.Opened("File Access Error");
  ASSERT_NE(box, 0u);
  station.Screenshot(box, "records-server-unreachable");
  station.Keys("Return");
  station.ExpectExitZero(*run);
  EXPECT_EQ(station.Said().find("s3cret"), std::string::npos);
  EXPECT_NE(station.Said().find("the password in the location is not used"), std::string::npos)
      << station.Said();
}

}  // namespace
