// Our profile calls against the system's for the same files and calls (profile_cases.h, written by
// tools/profile-probe from the system's answers under Wine).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/profile/profile.h"
#include "tests/profile/profile_cases.h"
#include "tests/support/temp_folder.h"

namespace {

// Replays each case's calls in order on a file of its own, so a read meets what the case's earlier
// writes left. Each answer is compared with the recorded one, and at the end MarkOf names the
// byte-order mark the file then starts with, an empty name standing for none.
std::string MarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16BE";
  if (bytes.starts_with("\xEF\xBB\xBF")) return "UTF-8";
  return "";
}

TEST(ProfileSystemCases, EveryCallAnswersAsTheSystemsCalls) {
  TempFolder folder;
  int number = 0;
  for (const profile_cases::Case& c : profile_cases::kCases) {
    SCOPED_TRACE(c.name);
    const std::string name = "case" + std::to_string(++number) + ".ini";
    folder.Write(name, c.file);
    const std::string file = folder.Name(name);
    for (const profile_cases::Call& call : c.calls) {
      if (call.write) {
        // A write's success is turned into "1" or "0" because call.answer holds text for reads and
        // writes alike.
        EXPECT_EQ(rt::ProfilePut(call.section, call.entry, call.text, file) ? "1" : "0",
                  call.answer)
            << "write [" << call.section << "] " << call.entry;
      } else {
        EXPECT_EQ(rt::ProfileGet(call.section, call.entry, call.text, file), call.answer)
            << "read [" << call.section << "] " << call.entry << " with " << call.text;
      }
    }
    // Writes may still be gathered in memory, so the bytes are read only after a flush.
    rt::ProfileFlush();
    EXPECT_EQ(MarkOf(folder.Read(name)), c.markAfter);
  }
}

}  // namespace
