/*
 * Holds the last error as a general code and text plus the file driver's own pair. Setting either
 * kind of error replaces the general part, and the driver's pair is kept only while the code is
 * ErrDriver. Readers get copies of the texts, so a later operation does not alter what they hold.
 */
#include "runtime/core/error_state.h"

#include "runtime/core/per_thread.h"

namespace rt {
namespace {

struct ErrorState {
  std::int32_t code = 0;
  std::string text;
  std::string fileCode;
  std::string fileText;
};

ErrorState& State() {
  return ThisThreads<ErrorState>();
}

// A code without a text of its own still reads as something: 7 gives "Runtime Error 7".
std::string StandardText(std::int32_t code) {
  switch (code) {
    case ErrNone:
      return "";
    case ErrFileNotFound:
      return "File Not Found";
    case ErrAccessDenied:
      return "Access Denied";
    case ErrNoRecord:
      return "Entry Not Found";
    case ErrRecordHeld:
      return "Record Is Held By Another Station";
    case ErrNotOpen:
      return "File Not Open";
    case ErrInvalidKey:
      return "Invalid Key File";
    case ErrAlreadyOpen:
      return "File Already Open";
    case ErrRecordChanged:
      return "Record Changed By Another Station";
    case ErrDriver:
      return "File Driver Error";
    case ErrNotSaved:
      return "File Not Saved";
    default:
      return "Runtime Error " + std::to_string(code);
  }
}

}  // namespace

std::int32_t RuntimeErrorCode() {
  return State().code;
}
std::string RuntimeErrorText() {
  return State().text;
}
std::string FileErrorCode() {
  return State().fileCode;
}
std::string FileErrorText() {
  return State().fileText;
}

void SetRuntimeError(std::int32_t code, std::string text) {
  ErrorState& state = State();
  state.code = code;
  // An empty text takes the standard one, so code 2 alone reads "File Not Found".
  state.text = text.empty() ? StandardText(code) : std::move(text);
  // Details left from an earlier driver error would otherwise seem to belong to this one.
  if (code != ErrDriver) {
    state.fileCode.clear();
    state.fileText.clear();
  }
}

// The general text becomes "File Driver Error"; what the driver said is read through FileErrorCode
// and FileErrorText.
void SetFileError(std::string code, std::string text) {
  ErrorState& state = State();
  state.code = ErrDriver;
  state.text = StandardText(ErrDriver);
  state.fileCode = std::move(code);
  state.fileText = std::move(text);
}

// Every successful queue and file operation clears the state, so this stays a few stores.
void ClearRuntimeError() {
  ErrorState& state = State();
  state.code = ErrNone;
  state.text.clear();
  state.fileCode.clear();
  state.fileText.clear();
}

}  // namespace rt
