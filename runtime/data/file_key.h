#pragma once
// A key of a data file: a runtime object that reads and positions by the key accept as well as
// the file itself. Keys are made with their file and live as long as it does.

#include <cstdint>

namespace rt {

class DataFile;

class FileKey {
 public:
  FileKey(DataFile& file, std::int32_t number, std::int32_t identity)
      : file_(&file), number_(number), identity_(identity) {}

  DataFile& File() const { return *file_; }
  // 1 to the file's key count.
  std::int32_t Number() const { return number_; }
  // The key as a whole number, as PropOrderKey and PropKeyByNumber give it; never 0.
  std::int32_t Identity() const { return identity_; }

 private:
  DataFile* file_;
  std::int32_t number_;
  std::int32_t identity_;
};

}  // namespace rt
