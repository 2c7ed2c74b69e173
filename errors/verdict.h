#pragma once
// Verdicts: what an operation tells its caller to do next. Catalogue entries use the same numbers
// as their levels.

#include <cstdint>

enum Verdict : std::uint8_t {
  VerdictGo = 0,       // carry on
  VerdictAsk = 1,      // ask the user
  VerdictProgram = 2,  // program error
  VerdictFatal = 3,    // fatal
  VerdictCancel = 4,   // the user declined
  VerdictStop = 5,     // the user was told; stop the current action
};
