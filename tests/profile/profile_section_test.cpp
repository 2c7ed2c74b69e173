// Runs of calls on one section (rt::ProfileSection), as lists make them: they answer and write as
// the single calls do, and the entries of distinct writes are found by every later lookup.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/profile/profile.h"
#include "tests/support/temp_folder.h"

namespace {

// A file as people leave it: duplicates, a name without a value, odd case and spacing, blank
// lines at the end of the section, CRLF endings.
const std::string kStart =
    "[Other]\r\n"
    "k=other\r\n"
    "[List]\r\n"
    "  Count = 2\r\n"
    "item_1=old one\r\n"
    "ITEM_1=a duplicate\r\n"
    "bare\r\n"
    "; a comment\r\n"
    "\r\n"
    "\r\n"
    "[Last]\r\n"
    "x=1\r\n";

struct Call {
  bool put;
  const char* entry;
  const char* value;  // for a read, its fallback
};

// Reads and writes in the order a list makes them, mixed with what it does not: writes of entries
// that exist (with another case, duplicated, without a value), new ones, refused ones, and reads of
// entries written earlier in the run, missing, and out of order.
const std::vector<Call> kCalls = {
    {false, "count", "0"},        {true, "Count", "3"},         {true, "item_1", "one"},
    {true, "item_2", " two "},    {true, "Bare", "now valued"}, {false, "item_2", "none"},
    {true, "a=b", "refused"},     {true, "[x", "refused ]"},    {true, "line", "a\nbreak"},
    {false, "missing", " 'q' "},  {true, "item_2", "again"},    {false, "ITEM_1", "none"},
    {true, "; a comment", "set"}, {false, "bare", "none"},      {true, "item_3", "three"},
};

TEST(ProfileSection, ARunAnswersAndWritesAsTheSingleCallsDo) {
  TempFolder folder;
  folder.Write("run.ini", kStart);
  folder.Write("single.ini", kStart);
  const std::string run = folder.Name("run.ini");
  const std::string single = folder.Name("single.ini");
  std::vector<std::string> runAnswers;
  {
    rt::ProfileSection list("List", run);
    std::string value;
    for (const Call& call : kCalls) {
      if (call.put) {
        runAnswers.push_back(list.Put(call.entry, call.value) ? "put" : "refused");
      } else {
        list.GetInto(value, call.entry, call.value);
        runAnswers.push_back(value);
      }
    }
  }
  std::vector<std::string> singleAnswers;
  for (const Call& call : kCalls) {
    if (call.put) {
      singleAnswers.push_back(rt::ProfilePut("List", call.entry, call.value, single) ? "put"
                                                                                     : "refused");
    } else {
      singleAnswers.push_back(rt::ProfileGet("List", call.entry, call.value, single));
    }
  }
  rt::ProfileFlush();
  EXPECT_EQ(runAnswers, singleAnswers);
  EXPECT_EQ(folder.Read("run.ini"), folder.Read("single.ini"));
}

TEST(ProfileSection, ARunRefusesWhatASingleWriteWouldRefuse) {
  TempFolder folder;
  const std::string file = folder.Name("refused.ini");
  const std::string unwritable = folder.Name("no such folder/refused.ini");
  {
    rt::ProfileSection broken("two\nlines", file);
    EXPECT_FALSE(broken.Put("k", "v"));
    EXPECT_FALSE(broken.PutDistinct("k_1", "v"));
  }
  {
    rt::ProfileSection nowhere("s", unwritable);
    EXPECT_FALSE(nowhere.Put("k", "v"));
    EXPECT_FALSE(nowhere.PutDistinct("k_1", "v"));
  }
  rt::ProfileFlush();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(unwritable));
}

// Distinct writes skip the lookup among the run's own writes: what they add must still be found
// by any later lookup, and an entry from before the run must still be found, here one whose name
// is as long as theirs.
TEST(ProfileSection, EntriesOfDistinctWritesAreFoundByLaterLookups) {
  TempFolder folder;
  folder.Write("list.ini", "[L]\nItem_2=old\nother=1\n");
  const std::string file = folder.Name("list.ini");
  {
    rt::ProfileSection list("l", file);
    EXPECT_TRUE(list.Put("Count", "3"));
    list.Reserve(3, 30);
    EXPECT_TRUE(list.PutDistinct("Item_1", "a"));
    EXPECT_TRUE(list.PutDistinct("item_2", "b"));
    EXPECT_TRUE(list.PutDistinct("Item_3", "c"));
    EXPECT_TRUE(list.Put("ITEM_3", "again"));  // found, not added a second time
    std::string value;
    list.GetInto(value, "item_1", "none");
    EXPECT_EQ(value, "a");
  }
  EXPECT_TRUE(rt::ProfilePut("L", "item_1", "z", file));
  EXPECT_EQ(rt::ProfileGet("L", "ITEM_2", "none", file), "b");
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("list.ini"), "[L]\nItem_2=b\nother=1\nCount=3\nItem_1=z\nItem_3=again\n");
}

}  // namespace
