#pragma once
// The one road by which the runtime ends the process (ExitProgram, HaltProgram).

#include <cstdint>
#include <string>

namespace rt {

// Puts the profile files on disk, then ends the process, or tells the test that replaced the
// ending (SetProcessEnd) and returns.
void EndProcess(std::int32_t code, const std::string& text);

}  // namespace rt
