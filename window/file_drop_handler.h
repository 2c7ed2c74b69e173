#pragma once
// A file-drop list of a window, as the window controller drives it.

#include <cstdint>

class FileDropHandler {
 public:
  virtual ~FileDropHandler() = default;

  virtual void Release() = 0;
  virtual void Rebuild(std::uint8_t force) = 0;
  virtual void AfterEvent() = 0;
};
