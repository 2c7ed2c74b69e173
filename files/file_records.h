#pragma once
// The records of a FileController's queues.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {
class FileKey;
}

// The most characters of a record's position that are kept (a saved position state, a form's
// last inserted record).
inline constexpr std::size_t kPositionCapacity = 512;

// One use record per thread key: the open state of the file for that key and its last noted
// error.
struct ThreadUseRecord {
  std::int32_t USETHREAD = {};   // the thread key; the queue is held in ascending order of it
  std::uint8_t ISOPEN = {};      // 1 once the open succeeded for this key
  std::uint16_t OPENCOUNT = {};  // how often the file was declared open for this key
  std::uint8_t MARK1 = {};
  std::uint8_t MARK2 = {};    // copied into every saved position state
  std::uint8_t ERRORID = {};  // the catalogue id noted last
};

struct KeyRecord {
  rt::FileKey* FILEKEY = {};
};

// One entry of a buffer snapshot: the record buffer (entry id n) or blob i (entry n + i).
struct BufferSaveRecord {
  std::int32_t SAVEID = {};   // the queue is held in ascending order of it
  std::string SAVEDATA = {};  // the stored copy (CopyText); owned by the entry
  std::int32_t SAVELENGTH = {};
};

// A saved position state: where the current record lies, by which key, two file state values,
// and a snapshot of the buffer taken with it.
struct PositionSaveRecord {
  std::uint16_t BUFFERSAVE = {};
  std::uint16_t POSITIONID = {};
  std::uint8_t SAVEDPROP1 = {};  // PropRecordHeld
  std::uint8_t SAVEDPROP2 = {};  // PropFileLocked
  std::uint8_t USEMARK = {};     // MARK2 of the calling thread's use record
  std::string POSITION = {};     // at most kPositionCapacity bytes
  std::uint8_t KEYNUMBER = {};   // 1 to the key count; 0 = record order or key not found
};
