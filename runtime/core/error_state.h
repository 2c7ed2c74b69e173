#pragma once
// The runtime's error state: what the last runtime operation reported, per thread.
// Operations that can fail set it; a successful queue read or data-file operation clears it.

#include <cstdint>
#include <string>

namespace rt {

// Codes the runtime reports. Data-file codes follow the classic driver numbering the framework
// reacts to; the others are the runtime's own.
enum RuntimeError : std::int32_t {
  ErrNone = 0,
  ErrFileNotFound = 2,
  ErrAccessDenied = 5,
  ErrNoRecord = 30,    // a queue or file read found no such entry
  ErrRecordHeld = 33,  // another connection holds the record for writing
  ErrNotOpen = 37,     // a data-file operation needs the file open
  ErrInvalidKey = 46,  // a data file's keys must be rebuilt
  ErrAlreadyOpen = 52,
  ErrRecordChanged = 89,  // a change or delete found the record changed since it was read
  ErrDriver = 90,         // the file driver's own error: see FileErrorCode / FileErrorText
  ErrNotSaved = 600,      // a profile file could not be saved: the text says which and why
};

std::int32_t RuntimeErrorCode();
std::string RuntimeErrorText();
// The file driver's own error (meaningful when RuntimeErrorCode() is ErrDriver).
std::string FileErrorCode();
std::string FileErrorText();

// Set by runtime operations. SetRuntimeError with an empty text uses the runtime's standard text.
void SetRuntimeError(std::int32_t code, std::string text = {});
void SetFileError(std::string code, std::string text);
void ClearRuntimeError();

}  // namespace rt
