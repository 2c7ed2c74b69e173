// A process of its own that writes one profile file, for the tests of processes sharing a file.
//
//   profile_writer rounds FILE ID ENTRIES ROUNDS
//     In each round writes "Shared" p<ID>_<m> and "Own<ID>" e<m> = the round, for m = 1 to ENTRIES,
//     then flushes. Ends with 0 when every write and save succeeded.
//   profile_writer churn FILE ENTRIES LENGTH STARTED
//     Rewrites section "S" entries e1 to e<ENTRIES> with LENGTH copies of one letter per round,
//     flushing after each, until it is killed (or a minute has passed). Makes the file STARTED
//     once it has saved the first round.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/profile/profile.h"

namespace {

int Rounds(const std::string& file, const std::string& id, int entries, int rounds) {
  bool ok = true;
  for (int round = 1; round <= rounds; ++round) {
    const std::string value = std::to_string(round);
    for (int m = 1; m <= entries; ++m) {
      ok = rt::ProfilePut("Shared", "p" + id + "_" + std::to_string(m), value, file) && ok;
      ok = rt::ProfilePut("Own" + id, "e" + std::to_string(m), value, file) && ok;
    }
    rt::ProfileFlush();
    ok = ok && rt::ProfileGet("Own" + id, "e1", "", file) == value;
  }
  return ok ? 0 : 1;
}

int Churn(const std::string& file, int entries, std::size_t length, const std::string& started) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    const std::string value(length, static_cast<char>('a' + round % 26));
    for (int m = 1; m <= entries; ++m) rt::ProfilePut("S", "e" + std::to_string(m), value, file);
    rt::ProfileFlush();
    if (round == 0) std::ofstream{started};
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "rounds" && argc == 6) {
    return Rounds(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  }
  if (mode == "churn" && argc == 6) {
    return Churn(argv[2], std::atoi(argv[3]), std::strtoul(argv[4], nullptr, 10), argv[5]);
  }
  return 2;
}
