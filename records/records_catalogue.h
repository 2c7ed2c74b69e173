#pragma once
// The records program's own messages, loaded into the reporter after the built-in catalogue, as
// a packed message table (ErrorReporter::LoadCatalogue gives the format).

#include <cstdint>

class ErrorReporter;

// Ids of the program's messages, above the built-in ones.
inline constexpr std::uint16_t kBadDate = 101;  // %Message: the text that is not a date

// Ids of built-in messages the program raises.
inline constexpr std::uint16_t kRecordRetrievalError = 1;
inline constexpr std::uint16_t kConfirmDelete = 9;
inline constexpr std::uint16_t kFileLoadError = 19;
inline constexpr std::uint16_t kNoRecords = 22;

void LoadRecordsCatalogue(ErrorReporter& reporter);
