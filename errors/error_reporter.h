#pragma once
// The error reporter: the catalogue of user messages, the context the messages quote (procedure
// names per thread, the file concerned, the error state captured last), placeholder expansion,
// and presenting a raised message as its level demands.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "errors/verdict.h"
#include "runtime/data/queue.h"

// One catalogue entry. MESSAGE and TITLE point into the packed table the entry was loaded from,
// which must stay in place for as long as the catalogue is used. A zero byte in a packed text
// ends it, as it ends the text wherever the text is shown.
struct CatalogueRecord {
  std::uint16_t ID = {};
  std::string_view MESSAGE = {};
  std::string_view TITLE = {};
  std::uint8_t FATALITY = {};  // the level, numbered as the verdicts
};

// One running procedure. The entries of one thread, read from the last back, are its stack.
struct ProcedureNameRecord {
  std::int32_t THREAD = {};
  std::string NAME = {};
};

// Replaces every occurrence of `placeholder` (found whatever its letter case) by `replacement`.
// `buffer` holds at most limit - 1 characters after every replacement, cut so that no UTF-8
// character is split. Each search continues after the text just inserted, so a replacement that
// contains the placeholder cannot loop.
void ReplaceAll(std::int32_t limit, std::string& buffer, std::string_view replacement,
                std::string_view placeholder);

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;

  std::unique_ptr<rt::Queue<CatalogueRecord>> ERRORS = {};  // its buffer is the current entry
  // The texts are fields of 255 bytes: they hold at most 254 characters, cut so that no UTF-8
  // character is split. Callers write FIELDNAME and MESSAGETEXT directly, so a longer text left
  // there is quoted as the field would hold it.
  std::string FIELDNAME = {};    // replaces "%Field"
  std::string FILENAME = {};     // replaces "%File"
  std::string MESSAGETEXT = {};  // replaces "%Message"
  std::unique_ptr<rt::Queue<ProcedureNameRecord>> PROCNAMES = {};
  std::string SAVEERROR = {};  // the error state at the last capture
  std::int32_t SAVEERRORCODE = {};
  std::string SAVEFILEERROR = {};
  std::string SAVEFILEERRORCODE = {};

  // Appends one entry per whole row of a packed message table of `size` bytes. Entries loaded
  // later are found first.
  virtual void LoadCatalogue(const std::uint8_t* table, std::uint16_t size);
  // The presentations of the current entry, by level.
  virtual Verdict PassQuietly();
  virtual Verdict EndProgram();
  virtual void InformUser();
  virtual Verdict HandleOther();
  virtual Verdict HandleProgramError();
  virtual Verdict AskUser();

  // Creates the queues and loads the built-in catalogue.
  void Start();
  // Releases the queues.
  void Stop();
  // Searches positions `from` down to 1 for `id`: VerdictGo with that entry current, or
  // VerdictStop.
  Verdict FindEntry(std::uint16_t id, std::int32_t from);
  // Makes the last-loaded entry with this id current; position 1 when there is none.
  void SelectEntry(std::uint16_t id);
  // Records the calling thread entering a procedure (leaving == 0) or leaving its newest one.
  void TrackProcedure(std::string_view name, std::uint8_t leaving);
  // The calling thread's newest procedure name, or the empty text.
  std::string CurrentProcedure();
  void SetFileName(std::string_view name);
  // Copies the runtime's error state into the SAVE* fields.
  void CaptureRuntimeErrors();
  // The current entry's message with its placeholders replaced.
  std::string ExpandMessage();
  // Captures the error state, then presents the entry with this id.
  Verdict Raise(std::uint16_t id);
  // Presents the entry with this id by its level and answers the presentation's verdict.
  Verdict Dispatch(std::uint16_t id);
  // Asks the entry's question with the caller's buttons; answers the button pressed.
  std::int32_t ShowMessage(std::uint16_t id, std::int32_t buttons, std::int32_t defaultButton);
};
