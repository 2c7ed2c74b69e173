#pragma once
// Records of the queues a window controller keeps for its window.

#include <cstdint>

class BrowseHandler;
class FileDropHandler;

// A control that concludes the window when it is accepted.
struct ButtonRecord {
  std::int32_t CONTROL = {};
  std::uint8_t ACTION = {};  // the response the window concludes with
};

struct BrowseRecord {
  BrowseHandler* BROWSE = {};
};

struct FileDropRecord {
  FileDropHandler* FILEDROP = {};
};
