#pragma once
// Profile (INI) files.
//
// A file name without a folder lives in the user's configuration folder ($XDG_CONFIG_HOME/kavrin/,
// default ~/.config/kavrin/, on Linux; %APPDATA%\kavrin\ on Windows), which the first write makes;
// a name with a folder is used as given. Reading never creates anything.
//
// The files follow the rules of Windows profile files as the system's own calls read them (see
// runtime/profile/profile_document.h): names match whatever their letter case, values are trimmed
// and may be quoted, the lines before the first section header form the section "", a NUL byte
// ends a name or value, and a file with a UTF-16 byte-order mark is read and written in UTF-16. A
// write keeps every other line of the file byte for byte. A value that would not read back as
// given is written in double quotes, so every value reads back exactly.
//
// Files are kept parsed in memory. A change made by another process is seen at the first call
// after the next ProfileFlush, or once a few milliseconds have passed.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// The entry's value, or `fallback` when the file, the section or the entry is missing or the file
// cannot be read; as the system's calls do, the fallback loses what follows a NUL, its trailing
// spaces and one matching pair of " or ' around it.
std::string ProfileGet(std::string_view section, std::string_view entry, std::string_view fallback,
                       std::string_view file);
// As ProfileGet, into `value`, which keeps its room: reading many entries into one text in a row
// saves an allocation for each.
void ProfileGetInto(std::string& value, std::string_view section, std::string_view entry,
                    std::string_view fallback, std::string_view file);
// Writes one entry; answers false when the write was refused or failed, and then nothing of it
// stays. Refused: what the file would read otherwise (see ProfileWriteAllowed), or, for a UTF-16
// file, a text that is not well-formed UTF-8. The first write after a flush checks that the file
// can be saved, so a file or folder that cannot be written fails it; writes are gathered until
// ProfileFlush saves them together. After a failed write, the file's writes fail at once until the
// next ProfileFlush. A write that fails because the file cannot be saved sets the runtime's error
// state (ErrNotSaved, with a text that names the file and the reason).
bool ProfilePut(std::string_view section, std::string_view entry, std::string_view value,
                std::string_view file);
// Puts every gathered write on disk; answers false, and sets the runtime's error state, when a
// file's writes could not be saved (no room, a refused rename). They stay gathered, and the next
// flush or write tries again. The first failure of a file is said on standard error, naming the
// file and the reason; the program goes on. The runtime calls it before it waits for the user,
// shows a message box or ends the program.
bool ProfileFlush();

class ProfileSectionRun;

// Many reads and writes of entries of one section of one file, as a list makes them: each answers
// as ProfileGetInto or ProfilePut would, but the file is found and compared with the disk, and the
// section found, once for the whole run instead of at every call, so a change that another process
// makes meanwhile is seen only after the run. Other threads' profile calls wait until the run
// ends; the thread that holds one makes no other profile call meanwhile.
class ProfileSection {
 public:
  ProfileSection(std::string_view section, std::string_view file);
  ~ProfileSection();
  ProfileSection(const ProfileSection&) = delete;
  ProfileSection& operator=(const ProfileSection&) = delete;

  void GetInto(std::string& value, std::string_view entry, std::string_view fallback);
  bool Put(std::string_view entry, std::string_view value);
  // Put, for an entry whose name differs from that of every other PutDistinct of the run (a
  // list's numbered entries): it is not looked for among the run's own writes.
  bool PutDistinct(std::string_view entry, std::string_view value);
  // Makes room, once the section is in the file, for `entries` entries about to be written, of
  // about `bytes` bytes in all: a long list then does not grow the file's tables step by step.
  void Reserve(std::size_t entries, std::size_t bytes);

 private:
  std::unique_ptr<ProfileSectionRun> run_;
};

}  // namespace rt
