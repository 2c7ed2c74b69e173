#include "errors/built_in_catalogue.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "errors/verdict.h"

namespace {

struct CatalogueRow {
  std::uint16_t id;
  Verdict level;
  std::string_view title;
  std::string_view message;
};

// The rows in their stored order; the texts are exact, double spaces included.
constexpr CatalogueRow kRows[] = {
    {27, VerdictStop, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    {26, VerdictFatal, "Key was not built", "Error: (%ErrorText) repairing key for %File."},
    {10, VerdictFatal, "File Creation Error", "Error: (%ErrorText) creating %File."},
    {24, VerdictStop, "Procedure not defined", "The Procedure %Message has not been defined."},
    {17, VerdictStop, "Range Error", "The value of %Field must be lower than %Message."},
    {18, VerdictStop, "Range Error", "The value of %Field must be higher than %Message."},
    {16, VerdictStop, "Range Error", "The value of %Field must be between %Message."},
    {14, VerdictStop, "Field contents error",
     "The value of %Field must be found in the %Message file."},
    {31, VerdictStop, "Referential Integrity Update Error",
     "This record is referenced from the file %File. Linking field(s) have been restricted from "
     "change and have been reset to original values."},
    {30, VerdictStop, "Referential Integrity Delete Error",
     "This record is referenced from the file %File. This record cannot be deleted while these "
     "references exist."},
    {4, VerdictStop, "Record Insert Error",
     "An error was experienced during the creation of a record. Error: %ErrorText."},
    {6, VerdictStop, "Record Was Not Updated", "This record was changed by another station."},
    {7, VerdictStop, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the "
     "Ditto Button or Ctrl+' to recall your changes."},
    {34, VerdictAsk, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?"},
    {33, VerdictAsk, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?"},
    {20, VerdictStop, "Invalid Request", "This form cannot be used to insert a record"},
    {38, VerdictStop, "Invalid Request", "This form cannot be used to update a record"},
    {12, VerdictStop, "Invalid Request", "This form cannot be used to delete a record"},
    {8, VerdictAsk, "Changes will be lost!", "Are you sure you want to cancel?"},
    {13, VerdictStop, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message"},
    {32, VerdictAsk, "Auto Increment Error",
     "Attempts to automatically number this record have failed.  Error: %ErrorText. Try Again?"},
    {19, VerdictStop, "File Load Error", "%File File Load Error.  Error: %ErrorText."},
    {36, VerdictAsk, "Beginning of File Error",
     "The beginning of the file was encountered. Do you want to start again from the end of the "
     "file?"},
    {37, VerdictAsk, "End of File Error",
     "The end of the file was encountered. Do you want to start again from the beginning?"},
    {23, VerdictFatal, "File Access Error",
     "File (%File) could not be opened.  Error: %ErrorText."},
    {25, VerdictStop, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file."},
    {11, VerdictStop, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file."},
    {9, VerdictAsk, "Confirm Delete", "Are you sure you want to delete the highlighted record?"},
    {35, VerdictAsk, "Save Record", "Do you want to save the changes to this record?"},
    {21, VerdictStop, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {1, VerdictStop, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to "
     "previous window."},
    {40, VerdictStop, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
    {3, VerdictAsk, "Record Added",
     "This record has been added to the file. Do you want to add another record?"},
    {28, VerdictStop, "Record not read",
     "A record held by another station was encountered reading from the %File file."},
    {5, VerdictStop, "Add New Record?", "Record match not found, do you wish to add a new one?"},
    {15, VerdictStop, "Value Error", "The value of %Field must be in the list : %Message."},
    {22, VerdictStop, "No Records", "There are no records available to process."},
    {2, VerdictStop, "Access Denied", "Could not get write access to %File so trying read-only."},
    {39, VerdictProgram, "File Usage Error", "Attempt to use file (%File) before it was opened"},
    {41, VerdictStop, "Unsupported QBE Column",
     "The saved QBE column, %Field is not supported. It will be dropped from the query."},
};

constexpr std::size_t kRowCount = std::size(kRows);

constexpr bool EveryTextFits() {
  for (const auto& row : kRows) {
    if (row.title.size() > 255 || row.message.size() > 255) return false;
  }
  return true;
}

constexpr std::size_t PackedSize() {
  std::size_t size = 2;
  for (const auto& row : kRows) size += 5 + row.title.size() + row.message.size();
  return size;
}

// NUMBER, then each row: id (2 bytes, little-endian), level, title length, title, message
// length, message.
constexpr auto Pack() {
  std::array<std::uint8_t, PackedSize()> bytes{};
  std::size_t at = 0;
  auto put = [&](std::size_t value) { bytes[at++] = static_cast<std::uint8_t>(value); };
  auto putText = [&](std::string_view text) {
    put(text.size());
    for (char c : text) put(static_cast<unsigned char>(c));
  };
  put(kRowCount & 0xFF);
  put(kRowCount >> 8);
  for (const auto& row : kRows) {
    put(row.id & 0xFF);
    put(row.id >> 8);
    put(row.level);
    putText(row.title);
    putText(row.message);
  }
  return bytes;
}

static_assert(kRowCount == 40, "the built-in catalogue holds 40 messages");
static_assert(EveryTextFits(), "a packed title or message holds at most 255 characters");
constexpr auto kPacked = Pack();
static_assert(kPacked.size() == 3522, "the built-in catalogue packs into 3,522 bytes");

}  // namespace

std::span<const std::uint8_t> BuiltInCatalogue() {
  return kPacked;
}
