#pragma once
// Drives one window of the runtime from opening to closing.
//
// The owner (a window procedure) makes a controller, or one of its own specialisations, sets the
// fields its window needs and calls Execute: Setup prepares the controller (a specialisation opens
// the window there), Interact runs the event loop and hands every event to OnEvent, Teardown
// releases what the controller holds, and Execute answers the window's response. A specialisation
// replaces operations and may call the base ones (WindowController::OnAccepted()); it may add
// fields of its own after the ones below.
//
// A window without PRIMARY edits no record; with PRIMARY set it is a record form, and OnCompleted,
// OnCloseRequest and PrepareUpdate carry out its insert, change or delete.

#include <cstdint>
#include <memory>
#include <string>

#include "errors/verdict.h"
#include "files/file_records.h"
#include "runtime/data/queue.h"
#include "window/controller_records.h"
#include "window/file_snapshot_record.h"
#include "window/history_record.h"

class ErrorReporter;
class RelationHandler;
class ResizeHandler;
class ToolbarDispatcher;
class TranslatorHandler;

// The toolbar's history button: accepting it recalls the focused control's history.
inline constexpr std::int32_t kToolbarHistoryControl = 2011;

class WindowController {
 public:
  virtual ~WindowController() = default;

  virtual void Interact();
  virtual Verdict Setup();
  virtual Verdict Teardown();
  virtual void OpenActions();
  // Fills the fields of a new record; the base does nothing.
  virtual void PrepareNewRecord();
  // Readies a record form before it is used; requires PRIMARY.
  virtual Verdict PrepareUpdate();
  virtual void Refresh(std::uint8_t force);
  virtual void RecallField(std::int32_t control);
  virtual std::int32_t Execute();
  virtual std::int32_t ExecuteChild();
  virtual void ArmAlerts();
  virtual void Conclude(std::uint8_t response);
  virtual Verdict OnAccepted();
  virtual Verdict OnCompleted();
  virtual Verdict OnCloseRequest();
  virtual Verdict OnEvent();
  virtual Verdict OnControlEvent();
  virtual Verdict OnNewSelection();
  virtual Verdict OnRejected();
  virtual Verdict OnSelected();
  virtual Verdict OnWindowEvent();
  virtual void SyncBuffers();

  // Asks the runtime to complete the form (EvCompleted), accepting every control first when the
  // window inserts or changes a record.
  void RequestCompletion();
  void AttachToolbar(ToolbarDispatcher* dispatcher);
  // Copies every history variable into its history copy.
  void CaptureHistory();

  std::uint8_t AUTOREFRESH = {};
  std::uint8_t AUTOTOOLBAR = {};
  std::unique_ptr<rt::Queue<BrowseRecord>> BROWSES = {};
  std::unique_ptr<rt::Queue<ButtonRecord>> BUTTONS = {};
  std::unique_ptr<rt::Queue<FileDropRecord>> FILEDROPS = {};
  std::uint8_t CANCELACTION = {};
  std::uint8_t CHANGEACTION = {};
  std::uint8_t DEAD = {};
  std::uint8_t DELETEACTION = {};
  ErrorReporter* ERRORS = {};
  std::unique_ptr<rt::Queue<FileSnapshotRecord>> FILES = {};
  std::int32_t FIRSTFIELD = {};
  std::uint8_t FORCEDRESET = {};
  std::uint8_t RESETONGAINFOCUS = {};
  std::unique_ptr<rt::Queue<HistoryRecord>> HISTORY = {};
  std::int32_t HISTORYKEY = {};
  std::uint8_t INITED = {};  // bit value 1: OpenActions has run; 2: an EvSized has been seen
  std::uint8_t INSERTACTION = {};
  // As CurrentPosition gave it, cut to kPositionCapacity but not padded, so that RefetchAt is
  // handed the very position; empty (or only spaces) = blank.
  std::string LASTINSERTEDPOSITION = {};
  std::int32_t OKCONTROL = {};
  std::uint8_t OPENED = {};
  std::uint8_t ORIGINALREQUEST = {};
  RelationHandler* PRIMARY = {};
  std::uint8_t REQUEST = {};
  ResizeHandler* RESIZE = {};
  std::uint8_t RESPONSE = {};
  std::uint16_t SAVED = {};
  ToolbarDispatcher* TOOLBAR = {};
  TranslatorHandler* TRANSLATOR = {};
  std::int32_t* VCRREQUEST = {};

 private:
  // The record-form paths of OnCompleted; InsertPath answers the verdict OnCompleted returns.
  Verdict InsertPath();
  void ChangePath();
  void DeletePath();
  // Teardown's step for the record-buffer snapshots the window still holds.
  void DiscardSnapshots();
};
