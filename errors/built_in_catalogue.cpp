/*
 * Packs a table of message rows into one byte array while compiling, and hands that array out as a
 * read-only view. Each row pairs an id and a level with a title and a message text; the packing
 * walks the rows twice, once to find the total size and once to write the bytes. Compile-time
 * checks pin the number of rows, the length of each text and the total size, so a table that
 * breaks one of them does not build. Nothing is computed or allocated when the program asks for
 * the bytes.
 */
#include "errors/built_in_catalogue.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "errors/catalogue_ids.h"
#include "errors/verdict.h"

namespace {

// One message before packing. The texts are views of string literals, which live as long as the
// program, and markers such as %File are packed as they stand, with nothing filled in here.
struct CatalogueRow {
  std::uint16_t id;
  Verdict level;
  std::string_view title;
  std::string_view message;
};

// The rows in their stored order; the texts are exact, double spaces included.
constexpr CatalogueRow kRows[] = {
    {msg::kInvalidKey, VerdictStop, "Invalid Key",
     "%File key file is invalid. Key must be rebuilt."},
    {msg::kKeyNotBuilt, VerdictFatal, "Key was not built",
     "Error: (%ErrorText) repairing key for %File."},
    {msg::kFileCreationError, VerdictFatal, "File Creation Error",
     "Error: (%ErrorText) creating %File."},
    {msg::kProcedureNotDefined, VerdictStop, "Procedure not defined",
     "The Procedure %Message has not been defined."},
    {msg::kRangeBelow, VerdictStop, "Range Error",
     "The value of %Field must be lower than %Message."},
    {msg::kRangeAbove, VerdictStop, "Range Error",
     "The value of %Field must be higher than %Message."},
    {msg::kRangeBetween, VerdictStop, "Range Error",
     "The value of %Field must be between %Message."},
    {msg::kNotInFile, VerdictStop, "Field contents error",
     "The value of %Field must be found in the %Message file."},
    {msg::kReferencedOnUpdate, VerdictStop, "Referential Integrity Update Error",
     "This record is referenced from the file %File. Linking field(s) have been restricted from "
     "change and have been reset to original values."},
    {msg::kReferencedOnDelete, VerdictStop, "Referential Integrity Delete Error",
     "This record is referenced from the file %File. This record cannot be deleted while these "
     "references exist."},
    {msg::kRecordInsertError, VerdictStop, "Record Insert Error",
     "An error was experienced during the creation of a record. Error: %ErrorText."},
    {msg::kChangedElsewhere, VerdictStop, "Record Was Not Updated",
     "This record was changed by another station."},
    {msg::kChangedElsewhereShown, VerdictStop, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the "
     "Ditto Button or Ctrl+' to recall your changes."},
    {msg::kUpdateError, VerdictAsk, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {msg::kDeleteError, VerdictAsk, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {msg::kCannotInsert, VerdictStop, "Invalid Request",
     "This form cannot be used to insert a record"},
    {msg::kCannotUpdate, VerdictStop, "Invalid Request",
     "This form cannot be used to update a record"},
    {msg::kCannotDelete, VerdictStop, "Invalid Request",
     "This form cannot be used to delete a record"},
    {msg::kChangesLost, VerdictAsk, "Changes will be lost!", "Are you sure you want to cancel?"},
    {msg::kDuplicateKey, VerdictStop, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message"},
    {msg::kAutoIncrementError, VerdictAsk, "Auto Increment Error",
     "Attempts to automatically number this record have failed.  Error: %ErrorText. Try Again?"},
    {msg::kFileLoadError, VerdictStop, "File Load Error",
     "%File File Load Error.  Error: %ErrorText."},
    {msg::kBeginningOfFile, VerdictAsk, "Beginning of File Error",
     "The beginning of the file was encountered. Do you want to start again from the end of the "
     "file?"},
    {msg::kEndOfFile, VerdictAsk, "End of File Error",
     "The end of the file was encountered. Do you want to start again from the beginning?"},
    {msg::kFileAccessError, VerdictFatal, "File Access Error",
     "File (%File) could not be opened.  Error: %ErrorText."},
    {msg::kRecordNotUpdated, VerdictStop, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {msg::kRecordNotDeleted, VerdictStop, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {msg::kConfirmDelete, VerdictAsk, "Confirm Delete",
     "Are you sure you want to delete the highlighted record?"},
    {msg::kSaveRecord, VerdictAsk, "Save Record",
     "Do you want to save the changes to this record?"},
    {msg::kTransactionCancelled, VerdictStop, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {msg::kRecordRetrievalError, VerdictStop, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to "
     "previous window."},
    {msg::kViewOpenError, VerdictStop, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
    {msg::kRecordAdded, VerdictAsk, "Record Added",
     "This record has been added to the file. Do you want to add another record?"},
    {msg::kRecordNotRead, VerdictStop, "Record not read",
     "A record held by another station was encountered reading from the %File file."},
    {msg::kAddNewRecord, VerdictStop, "Add New Record?",
     "Record match not found, do you wish to add a new one?"},
    {msg::kNotInList, VerdictStop, "Value Error",
     "The value of %Field must be in the list : %Message."},
    {msg::kNoRecords, VerdictStop, "No Records", "There are no records available to process."},
    {msg::kAccessDenied, VerdictStop, "Access Denied",
     "Could not get write access to %File so trying read-only."},
    {msg::kFileUsageError, VerdictProgram, "File Usage Error",
     "Attempt to use file (%File) before it was opened"},
    {msg::kUnsupportedQueryColumn, VerdictStop, "Unsupported QBE Column",
     "The saved QBE column, %Field is not supported. It will be dropped from the query."},
};

// Taken from the table itself, so the count written at the head of the bytes follows the rows.
constexpr std::size_t kRowCount = std::size(kRows);

// A text's length is packed into a single byte, so 255 is the longest it can state. A text of 256
// characters would be written with length 0, and whoever reads the bytes would take its first
// character for the next field.
constexpr bool EveryTextFits() {
  for (const auto& row : kRows) {
    if (row.title.size() > 255 || row.message.size() > 255) return false;
  }
  return true;
}

// Has to agree with what Pack writes. The 2 is the row count at the head; the 5 is each row's
// fixed part: two bytes of id, one of level and one for each of the two text lengths. The first
// row takes 5 + 11 + 47 = 63 bytes, so the second starts at offset 65.
constexpr std::size_t PackedSize() {
  std::size_t size = 2;
  for (const auto& row : kRows) size += 5 + row.title.size() + row.message.size();
  return size;
}

// NUMBER, then each row: id (2 bytes, little-endian), level, title length, title, message
// length, message.
constexpr auto Pack() {
  // The size comes from the separate pass above. Were Pack to write more than that, the
  // out-of-range write would stop the compile-time evaluation; were it to write less, zero bytes
  // would be left at the end.
  std::array<std::uint8_t, PackedSize()> bytes{};
  std::size_t at = 0;
  // Keeps only the low byte of the value, so wider numbers have to be split by the caller.
  auto put = [&](std::size_t value) { bytes[at++] = static_cast<std::uint8_t>(value); };
  auto putText = [&](std::string_view text) {
    put(text.size());
    for (char c : text) put(static_cast<unsigned char>(c));
  };
  // The count is stored low byte first like the ids: 40 rows give the bytes 40 and 0.
  put(kRowCount & 0xFF);
  put(kRowCount >> 8);
  for (const auto& row : kRows) {
    put(row.id & 0xFF);
    put(row.id >> 8);
    // The level gets one byte, so its values have to stay within 0 to 255.
    put(row.level);
    putText(row.title);
    putText(row.message);
  }
  return bytes;
}

// Adding or removing a row means changing this number and the packed size below.
static_assert(kRowCount == 40, "the built-in catalogue holds 40 messages");
static_assert(EveryTextFits(), "a packed title or message holds at most 255 characters");
constexpr auto kPacked = Pack();
// 2 for the count, 40 * 5 = 200 for the fixed parts and 3,320 characters of text. One character
// more in any text makes it 3,523 and stops the build, but a change that keeps the total, such as
// swapping two rows, goes unnoticed here.
static_assert(kPacked.size() == 3522, "the built-in catalogue packs into 3,522 bytes");

}  // namespace

// The view points at a constant with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const std::uint8_t> BuiltInCatalogue() {
  return kPacked;
}
