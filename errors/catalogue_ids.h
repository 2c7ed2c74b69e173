#pragma once
// The ids of the built-in catalogue's messages, the one place they are named: the table uses
// them, and so does every caller that raises a built-in message.

#include <cstdint>

namespace msg {

inline constexpr std::uint16_t kRecordRetrievalError = 1;     // Record Retrieval Error
inline constexpr std::uint16_t kAccessDenied = 2;             // Access Denied
inline constexpr std::uint16_t kRecordAdded = 3;              // Record Added
inline constexpr std::uint16_t kRecordInsertError = 4;        // Record Insert Error
inline constexpr std::uint16_t kAddNewRecord = 5;             // Add New Record?
inline constexpr std::uint16_t kChangedElsewhere = 6;         // Record Was Not Updated
inline constexpr std::uint16_t kChangedElsewhereShown = 7;    // Record Was Not Updated
inline constexpr std::uint16_t kChangesLost = 8;              // Changes will be lost!
inline constexpr std::uint16_t kConfirmDelete = 9;            // Confirm Delete
inline constexpr std::uint16_t kFileCreationError = 10;       // File Creation Error
inline constexpr std::uint16_t kRecordNotDeleted = 11;        // Record was not deleted
inline constexpr std::uint16_t kCannotDelete = 12;            // Invalid Request
inline constexpr std::uint16_t kDuplicateKey = 13;            // Duplicate Key Error
inline constexpr std::uint16_t kNotInFile = 14;               // Field contents error
inline constexpr std::uint16_t kNotInList = 15;               // Value Error
inline constexpr std::uint16_t kRangeBetween = 16;            // Range Error
inline constexpr std::uint16_t kRangeBelow = 17;              // Range Error
inline constexpr std::uint16_t kRangeAbove = 18;              // Range Error
inline constexpr std::uint16_t kFileLoadError = 19;           // File Load Error
inline constexpr std::uint16_t kCannotInsert = 20;            // Invalid Request
inline constexpr std::uint16_t kTransactionCancelled = 21;    // Transaction cancelled
inline constexpr std::uint16_t kNoRecords = 22;               // No Records
inline constexpr std::uint16_t kFileAccessError = 23;         // File Access Error
inline constexpr std::uint16_t kProcedureNotDefined = 24;     // Procedure not defined
inline constexpr std::uint16_t kRecordNotUpdated = 25;        // Record was not updated
inline constexpr std::uint16_t kKeyNotBuilt = 26;             // Key was not built
inline constexpr std::uint16_t kInvalidKey = 27;              // Invalid Key
inline constexpr std::uint16_t kRecordNotRead = 28;           // Record not read
inline constexpr std::uint16_t kReferencedOnDelete = 30;      // Referential Integrity Delete Error
inline constexpr std::uint16_t kReferencedOnUpdate = 31;      // Referential Integrity Update Error
inline constexpr std::uint16_t kAutoIncrementError = 32;      // Auto Increment Error
inline constexpr std::uint16_t kDeleteError = 33;             // Record Delete Error
inline constexpr std::uint16_t kUpdateError = 34;             // Record Update Error
inline constexpr std::uint16_t kSaveRecord = 35;              // Save Record
inline constexpr std::uint16_t kBeginningOfFile = 36;         // Beginning of File Error
inline constexpr std::uint16_t kEndOfFile = 37;               // End of File Error
inline constexpr std::uint16_t kCannotUpdate = 38;            // Invalid Request
inline constexpr std::uint16_t kFileUsageError = 39;          // File Usage Error
inline constexpr std::uint16_t kViewOpenError = 40;           // View Open Error
inline constexpr std::uint16_t kUnsupportedQueryColumn = 41;  // Unsupported QBE Column

}  // namespace msg
