/*
 * Loads packed message tables into a queue and turns an entry of it into a message box and a
 * verdict. The current entry, held in the buffer of ERRORS, is shared state: SelectEntry sets it,
 * and ExpandMessage and the presentation methods read it. Raise captures the runtime's error state
 * and then calls Dispatch, which selects the entry and picks the presentation by its level. Start
 * must run before anything else here that touches ERRORS or PROCNAMES, because it creates both
 * queues.
 */
#include "errors/error_reporter.h"

#include <algorithm>
#include <cctype>

#include "errors/built_in_catalogue.h"
#include "runtime/core/error_state.h"
#include "runtime/core/text_cut.h"
#include "runtime/core/threads.h"
#include "runtime/display/codes.h"
#include "runtime/gui/interaction.h"
#include "runtime/program/program.h"

namespace {

// The reporter's text fields are zero-terminated fields of 255 bytes.
constexpr std::size_t kTextCapacity = 254;
// Expansion works in a buffer of 2,000 bytes.
constexpr std::int32_t kWorkingBuffer = 2000;
constexpr std::string_view kEndNotice = "  Press OK to end this application";

// A text as a fixed field stores it: trailing spaces removed, then cut to the field's capacity.
std::string FixedText(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  text = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
  return std::string(rt::CutText(text, kTextCapacity));
}

// A packed text as it is shown: zero-terminated, so a zero byte ends it.
std::string_view UpToZero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes of
// 0x80 and above have where char is signed.
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The position of `needle` in `text` at or after `from`, comparing upper-case forms.
std::size_t FindIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
  // ReplaceAll can pass a start beyond the end after cutting its buffer, and an iterator formed
  // there would be invalid.
  if (from > text.size()) return std::string_view::npos;
  const auto at =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), needle.begin(),
                  needle.end(), [](char a, char b) { return Upper(a) == Upper(b); });
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

}  // namespace

void ReplaceAll(std::int32_t limit, std::string& buffer, std::string_view replacement,
                std::string_view placeholder) {
  // An empty placeholder occurs everywhere; there is nothing sensible to replace.
  if (placeholder.empty()) return;
  // A limit of 2000 allows 1999 bytes; zero or less allows none instead of wrapping to a huge
  // unsigned value. The cut happens only after a replacement, so a text without the placeholder
  // keeps its length.
  const std::size_t capacity = limit > 0 ? static_cast<std::size_t>(limit - 1) : 0;
  std::size_t from = 0;
  for (;;) {
    const auto at = FindIgnoringCase(buffer, placeholder, from);
    if (at == std::string_view::npos) return;
    buffer.replace(at, placeholder.size(), replacement);
    buffer.resize(rt::CutText(buffer, capacity).size());
    // This counts the whole replacement even if the cut dropped part of it. With a capacity of 9,
    // a replacement of 8 bytes at position 5 gives 13, and the next search then finds nothing.
    from = at + replacement.size();
  }
}

void ErrorReporter::LoadCatalogue(const std::uint8_t* table, std::uint16_t size) {
  // Rows are read while they lie whole inside the table, so a table that is shorter than its
  // NUMBER and length bytes claim loads only its whole rows.
  if (size < 2) return;
  // Numbers are stored low byte first whatever the machine: bytes 0x02, 0x01 give 258.
  const std::uint16_t number = static_cast<std::uint16_t>(table[0] | table[1] << 8);
  std::size_t offset = 2;
  for (std::uint16_t row = 0; row < number; ++row) {
    if (offset + 4 > size) return;
    const std::size_t titleLength = table[offset + 3];
    // The message's length byte follows the title, so it must be known to lie inside the table
    // before it is read.
    if (offset + 5 + titleLength > size) return;
    const std::size_t messageLength = table[offset + 4 + titleLength];
    if (offset + 5 + titleLength + messageLength > size) return;

    const auto* text = reinterpret_cast<const char*>(table);
    auto& entry = ERRORS->buffer;
    entry.ID = static_cast<std::uint16_t>(table[offset] | table[offset + 1] << 8);
    entry.FATALITY = table[offset + 2];
    entry.TITLE = UpToZero(std::string_view(text + offset + 4, titleLength));
    entry.MESSAGE = UpToZero(std::string_view(text + offset + 5 + titleLength, messageLength));
    rt::QueueAdd(*ERRORS);
    // The 5 covers two id bytes, the level and two length bytes. A title of 3 and a message of 5
    // make a row of 13 bytes. The stored lengths count here, even where a zero byte ended a text
    // early.
    offset += 5 + titleLength + messageLength;
  }
}

Verdict ErrorReporter::PassQuietly() {
  return VerdictGo;
}

Verdict ErrorReporter::EndProgram() {
  const std::string title(ERRORS->buffer.TITLE);
  // The notice is added after expansion, so the working buffer's limit cannot cut it off.
  rt::ShowMessageBox(ExpandMessage() + std::string(kEndNotice), title, rt::IconExclamation,
                     rt::ButtonOk, rt::ButtonOk);
  rt::HaltProgram(0, title);
  return VerdictFatal;
}

void ErrorReporter::InformUser() {
  rt::ShowMessageBox(ExpandMessage(), std::string(ERRORS->buffer.TITLE), rt::IconExclamation,
                     rt::ButtonOk, rt::ButtonOk);
}

// By default an unknown level ends the program just as a program error does; overriding
// HandleProgramError or EndProgram changes this path too.
Verdict ErrorReporter::HandleOther() {
  return HandleProgramError();
}

Verdict ErrorReporter::HandleProgramError() {
  return EndProgram();
}

Verdict ErrorReporter::AskUser() {
  const auto pressed =
      rt::ShowMessageBox(ExpandMessage(), std::string(ERRORS->buffer.TITLE), rt::IconQuestion,
                         rt::ButtonYes + rt::ButtonNo, rt::ButtonYes);
  // Any answer other than Yes counts as declining.
  return pressed == rt::ButtonYes ? VerdictGo : VerdictCancel;
}

void ErrorReporter::Start() {
  ERRORS = rt::QueueNew<CatalogueRecord>();
  const auto table = BuiltInCatalogue();
  LoadCatalogue(table.data(), static_cast<std::uint16_t>(table.size()));
  PROCNAMES = rt::QueueNew<ProcedureNameRecord>();
}

void ErrorReporter::Stop() {
  rt::QueueDispose(ERRORS);
  rt::QueueDispose(PROCNAMES);
}

Verdict ErrorReporter::FindEntry(std::uint16_t id, std::int32_t from) {
  // Going backwards lets a later entry override an earlier one with the same id. A miss leaves
  // position 1 current, which SelectEntry relies on; a start of 0 reads nothing and leaves the
  // buffer as it was.
  for (std::int32_t position = from; position >= 1; --position) {
    rt::QueueGetAt(*ERRORS, position);
    if (ERRORS->buffer.ID == id) return VerdictGo;
  }
  return VerdictStop;
}

void ErrorReporter::SelectEntry(std::uint16_t id) {
  FindEntry(id, rt::QueueCount(*ERRORS));
}

void ErrorReporter::TrackProcedure(std::string_view name, std::uint8_t leaving) {
  if (leaving == 0) {
    const auto last = name.find_last_not_of(' ');
    PROCNAMES->buffer.NAME = last == std::string_view::npos ? "" : name.substr(0, last + 1);
    PROCNAMES->buffer.THREAD = rt::ThreadNumber();
    rt::QueueAdd(*PROCNAMES);
  } else if (!CurrentProcedure().empty()) {
    // CurrentProcedure left the calling thread's newest entry current.
    rt::QueueDelete(*PROCNAMES);
  }
}

std::string ErrorReporter::CurrentProcedure() {
  const auto thread = rt::ThreadNumber();
  // Threads share one queue, so their entries interleave. With entries 1:A, 2:B, 1:C, thread 1
  // gets C and thread 2 gets B.
  for (std::int32_t position = rt::QueueCount(*PROCNAMES); position >= 1; --position) {
    rt::QueueGetAt(*PROCNAMES, position);
    if (PROCNAMES->buffer.THREAD == thread) return PROCNAMES->buffer.NAME;
  }
  return {};
}

void ErrorReporter::SetFileName(std::string_view name) {
  FILENAME = FixedText(name);
}

void ErrorReporter::CaptureRuntimeErrors() {
  SAVEERRORCODE = rt::RuntimeErrorCode();
  SAVEERROR = FixedText(rt::RuntimeErrorText());
  SAVEFILEERRORCODE = FixedText(rt::FileErrorCode());
  SAVEFILEERROR = FixedText(rt::FileErrorText());
}

std::string ErrorReporter::ExpandMessage() {
  std::string text(ERRORS->buffer.MESSAGE);
  const auto code = std::to_string(SAVEERRORCODE);
  // Longer placeholders go before the shorter ones they begin with.
  ReplaceAll(kWorkingBuffer, text, SAVEFILEERRORCODE, "%FileErrorCode");
  ReplaceAll(kWorkingBuffer, text, SAVEFILEERROR, "%FileError");
  ReplaceAll(kWorkingBuffer, text, FILENAME, "%File");
  ReplaceAll(kWorkingBuffer, text, code, "%ErrorCode");
  // For a driver error the file error's text and code are quoted in place of the general ones.
  // This must precede "%Error", which would otherwise consume the start of "%ErrorText".
  ReplaceAll(kWorkingBuffer, text,
             SAVEERRORCODE == rt::ErrDriver ? SAVEFILEERROR + " (" + SAVEFILEERRORCODE + ")"
                                            : SAVEERROR + " (" + code + ")",
             "%ErrorText");
  ReplaceAll(kWorkingBuffer, text, SAVEERROR, "%Error");
  ReplaceAll(kWorkingBuffer, text, rt::CutText(MESSAGETEXT, kTextCapacity), "%Message");
  ReplaceAll(kWorkingBuffer, text, rt::CutText(FIELDNAME, kTextCapacity), "%Field");
  ReplaceAll(kWorkingBuffer, text, CurrentProcedure(), "%Procedure");

  // "%Previous" quotes the nearest earlier entry with the same id, as stored. Only the exact
  // spelling switches the step on.
  if (text.find("%Previous") != std::string::npos) {
    // The search overwrites the current entry, so its position is kept. This step comes last,
    // which leaves placeholders inside the quoted message unexpanded.
    const auto position = rt::QueuePointer(*ERRORS);
    const auto found = FindEntry(ERRORS->buffer.ID, position - 1);
    ReplaceAll(kWorkingBuffer, text, found == VerdictGo ? ERRORS->buffer.MESSAGE : "", "%Previous");
    // Callers read TITLE from the buffer around this call, so the entry being presented must be
    // current again.
    rt::QueueGetAt(*ERRORS, position);
  }
  return text;
}

Verdict ErrorReporter::Raise(std::uint16_t id) {
  CaptureRuntimeErrors();
  return Dispatch(id);
}

// Does not capture the error state, so a caller that captured it at the moment of failure, as
// FileController::NoteError does, still has that state quoted.
Verdict ErrorReporter::Dispatch(std::uint16_t id) {
  SelectEntry(id);
  switch (ERRORS->buffer.FATALITY) {
    case VerdictGo:
      return PassQuietly();
    case VerdictAsk:
    case VerdictCancel:
      return AskUser();
    case VerdictProgram:
      return HandleProgramError();
    case VerdictFatal:
      return EndProgram();
    case VerdictStop:
      InformUser();
      return VerdictStop;
    default:
      return HandleOther();
  }
}

std::int32_t ErrorReporter::ShowMessage(std::uint16_t id, std::int32_t buttons,
                                        std::int32_t defaultButton) {
  // The entry's level is ignored here, and error placeholders quote the last capture.
  SelectEntry(id);
  return rt::ShowMessageBox(ExpandMessage(), std::string(ERRORS->buffer.TITLE), rt::IconQuestion,
                            buttons, defaultButton);
}
