#pragma once
// A further data file whose record buffer a record form keeps a snapshot of.

#include <cstdint>

class FileController;

struct FileSnapshotRecord {
  FileController* FILE = {};
  std::uint16_t SNAPSHOT = {};  // 0 = none
};
