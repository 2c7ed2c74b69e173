// How the PostgreSQL driver sorts and finds texts by the server's own collations: a collated key
// ordered in the language of each program that shares the table, each with an index of its own
// beside the byte order's of a table made before; a find that folds what another client wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/file_operations.h"
#include "runtime/data/postgres/postgres_file_driver.h"
#include "tests/data/postgres_backend.h"
#include "tests/support/driver_cases.h"
#ifndef _WIN32
#include "runtime/core/collation_bytes.h"
#endif

namespace {

using driver_cases::Item;
using Names = std::vector<std::string>;

constexpr std::int32_t kReadWrite = rt::kOpenReadWrite | rt::kOpenDenyNone;

std::string NameOf(const Item& item) {
  const std::string name(item.NAME, sizeof item.NAME);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

rt::RecordLayout CollatedLayout() {
  auto layout = driver_cases::ItemLayout();
  layout.keys[0].collated = true;
  return layout;
}

// A program's file of items in the language `locale` (or in the order of `collation`).
struct Program {
  Item buffer{};
  std::unique_ptr<rt::DataFile> file;

  Program(const std::string& location, const std::string& locale,
          const rt::RecordLayout& layout = CollatedLayout())
      : Program(location, rt::MakeCollation(locale), layout) {}
  Program(const std::string& location, std::shared_ptr<const rt::Collation> collation,
          const rt::RecordLayout& layout = CollatedLayout()) {
    file = std::make_unique<rt::DataFile>(
        reinterpret_cast<char*>(&buffer), sizeof buffer,
        std::make_unique<rt::PostgresFileDriver>(location, layout, false, std::move(collation)));
  }
  std::int32_t Open() {
    rt::FileOpen(*file, kReadWrite);
    return rt::RuntimeErrorCode();
  }
  Names ByName() {
    Names names;
    rt::FileSet(file->Key(1));
    for (rt::FileNext(*file); rt::RuntimeErrorCode() == rt::ErrNone; rt::FileNext(*file)) {
      names.push_back(NameOf(buffer));
    }
    return names;
  }
};

class PostgresCollation : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_cases::MakeSchema(folder);
    location = driver_cases::SchemaLocation(folder);
  }
  // Rows as another client writes them.
  void Insert(const std::string& values) {
    ASSERT_EQ(driver_cases::ExecuteOn(location, "INSERT INTO items (\"Name\") VALUES " + values),
              "");
  }
  std::string Indexes() {
    std::string rows;
    EXPECT_EQ(driver_cases::ExecuteOn(location,
                                      "SELECT indexname FROM pg_indexes WHERE schemaname = "
                                      "current_schema() AND tablename = 'items' AND indexname "
                                      "LIKE 'items.ByName%' ORDER BY indexname COLLATE \"C\"",
                                      &rows),
              "");
    return rows;
  }

  driver_cases::ScratchFolder folder;
  std::string location;
};

// A table made when the key sorted by bytes (its index "items.ByName" in the columns' "C"): each
// language's program finds its own index missing, builds it, and then lists in its language's
// order; a build for one language leaves the others' indexes, and the byte order's, alone.
TEST_F(PostgresCollation, EachLanguageBuildsAnIndexOfItsOwnBesideTheOthers) {
  ASSERT_EQ(rt::PostgresFileDriver(location, driver_cases::ItemLayout()).Create().code, 0);
  Insert("('Žar'), ('zec'), ('Čep'), ('Cvijet'), ('Dan'), ('Đak'), ('Šal'), ('Sok')");
  // xx_YY: no collation of its own on the server, the root order's.
  const char* const languages[] = {"hr_HR", "en_US", "xx_YY"};
  for (const char* locale : languages) {
    Program program(location, locale);
    EXPECT_EQ(program.Open(), rt::ErrInvalidKey) << locale;
    rt::FileBuild(*program.file);
    ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << locale << rt::FileErrorText();
    ASSERT_EQ(program.Open(), rt::ErrNone) << locale << rt::FileErrorText();
    Names sorted = program.ByName();
    const auto collation = rt::MakeCollation(locale);
    std::sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
      return collation->Compare(a, b) < 0;
    });
    EXPECT_EQ(program.ByName(), sorted) << locale << ": the client's order";
  }
  // Every language's program, and one of the byte order, still opens.
  for (const char* locale : languages) {
    EXPECT_EQ(Program(location, locale).Open(), rt::ErrNone) << locale;
  }
  EXPECT_EQ(Program(location, "hr_HR", driver_cases::ItemLayout()).Open(), rt::ErrNone);
  Program croatian(location, "hr_HR");
  ASSERT_EQ(croatian.Open(), rt::ErrNone);
  EXPECT_EQ(croatian.ByName(), (Names{"Cvijet", "Čep", "Dan", "Đak", "Sok", "Šal", "zec", "Žar"}));
  EXPECT_EQ(Indexes(),
            "items.ByName\nitems.ByName.en-US-x-icu\nitems.ByName.hr-HR-x-icu\n"
            "items.ByName.und-x-icu\n");
}

#ifndef _WIN32  // the byte order is what a Linux program falls back on when ICU cannot be loaded
// A program whose own order is of bytes (no collator to load) lists and finds as it would in a
// file: the byte order's index, ASCII letters' case aside.
TEST_F(PostgresCollation, AProgramThatSortsByBytesKeepsToBytes) {
  ASSERT_EQ(rt::PostgresFileDriver(location, CollatedLayout(), false, rt::MakeByteCollation())
                .Create()
                .code,
            0);
  Insert("('Žar'), ('zec'), ('Čep'), ('Cvijet'), ('Dan')");
  Program program(location, rt::MakeByteCollation());
  ASSERT_EQ(program.Open(), rt::ErrNone) << rt::FileErrorText();
  EXPECT_EQ(program.ByName(), (Names{"Cvijet", "Dan", "zec", "Čep", "Žar"}));
  EXPECT_EQ(rt::FileCount(*program.file, {.fields = {0}, .part = "CE"}), 0);
  EXPECT_EQ(rt::FileCount(*program.file, {.fields = {0}, .part = "ZE"}), 1);
  EXPECT_EQ(Indexes(), "items.ByName\n");
}
#endif

// A find folds the texts on the server, whoever wrote them, as the root collator's primary
// weights see them: the letters it holds equal to plain ones, ligatures, decomposed accents.
TEST_F(PostgresCollation, AFindFoldsWhatAnotherClientWrote) {
  ASSERT_EQ(rt::PostgresFileDriver(location, CollatedLayout(), false, rt::MakeCollation("hr_HR"))
                .Create()
                .code,
            0);
  Insert(
      "('Łódź'), ('Straße'), ('Ærø'), ('Йод'), ('Иод'), (U&'\\FB01lm'), ('ŀa'),"
      "(repeat(U&'e\\0301', 20000)), (U&'\\0301')");
  Program program(location, "hr_HR");
  ASSERT_EQ(program.Open(), rt::ErrNone) << rt::FileErrorText();
  const struct {
    const char* name;
    const char* part;
    std::int64_t found;
  } cases[] = {
      {"an l with a stroke, an acute, an acute", "lodz", 1},
      {"a sharp s as ss, in capitals", "STRASSE", 1},
      {"ae and an o with a stroke", "aero", 1},
      {"an o in ó and in ø", "o", 2},
      {"й is a letter of its own", "иод", 1},
      {"and is found by itself", "ЙОД", 1},
      {"a ligature", "film", 1},
      {"an l with a middle dot", "la", 1},
      {"accents of their own, long", "eeee", 1},
      {"in e, æ and é, not in a mark alone", "e", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::FileCount(*program.file, {.fields = {0}, .part = c.part}), c.found) << c.name;
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNone) << c.name << rt::FileErrorText();
  }
}

}  // namespace
