#pragma once
// The records program's own messages, loaded into the reporter after the built-in catalogue, as
// a packed message table (ErrorReporter::LoadCatalogue gives the format).

#include <cstdint>

class ErrorReporter;

// Ids of the program's messages, above the built-in ones.
inline constexpr std::uint16_t kBadDate = 101;  // %Message: the text that is not a date
inline constexpr std::uint16_t kNoTitle = 102;  // a book completed without its title

void LoadRecordsCatalogue(ErrorReporter& reporter);
