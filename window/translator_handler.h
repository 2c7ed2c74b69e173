#pragma once
// A window's translator: puts the window's texts into the user's language before its first
// refresh.

#include <cstdint>

class TranslatorHandler {
 public:
  virtual ~TranslatorHandler() = default;

  // what: 0 = the whole window.
  virtual void ApplyTranslation(std::int32_t what) = 0;
};
