// The same probe as win_probe.cpp, run against our own profile calls: the same input, the same
// answers, so that the two can be compared line by line.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "runtime/profile/profile.h"

#include "tools/profile-probe/probe_loop.h"

namespace {

// Supplies the four calls that RunProbe needs, on top of the rt profile functions. Each case
// passes through Fresh, then its Get and Put calls, then Bytes, which flushes, reads and removes
// the file; the folder lasts as long as the object.
class OwnCalls {
 public:
  OwnCalls() { std::filesystem::create_directories(folder_); }
  ~OwnCalls() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  OwnCalls(const OwnCalls&) = delete;
  OwnCalls& operator=(const OwnCalls&) = delete;

  std::string Fresh(const std::string& bytes) {
    const std::string file = (folder_ / (std::to_string(++count_) + ".ini")).string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the name is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }
  std::string Get(const std::string& section, const std::string& entry, const std::string& fallback,
                  const std::string& file) {
    return rt::ProfileGet(section, entry, fallback, file);
  }
  bool Put(const std::string& section, const std::string& entry, const std::string& value,
           const std::string& file) {
    return rt::ProfilePut(section, entry, value, file);
  }
  std::string Bytes(const std::string& file) {
    rt::ProfileFlush();
    std::string bytes;
    {
      // The inner block closes the stream before the removal, which Windows would refuse on a file
      // still open this way.
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(file);
    return bytes;
  }

 private:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("kavrin-profile-probe-" + std::to_string(std::random_device{}()));
  unsigned count_ = 0;
};

}  // namespace

int main() {
  OwnCalls calls;
  return probe::RunProbe(calls);
}
