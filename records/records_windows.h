#pragma once
// The records program's stored window definitions: the list of books and the book form, once for
// each request it serves.

#include <cstdint>
#include <vector>

#include "runtime/display/window_definition.h"

inline constexpr const char* kRecordsModule = "kavrin-records$BOOKS";
inline constexpr const char* kListWindowLabel = "BOOKLIST";
// The form's labels, by request (RequestInsert, RequestChange, RequestDelete).
inline constexpr const char* kFormWindowLabels[] = {"BOOK$INSERT", "BOOK$CHANGE", "BOOK$DELETE"};

// The list window's controls.
enum ListControl : std::int32_t {
  kBookList = 1,
  kInsertButton = 2,
  kChangeButton = 3,
  kDeleteButton = 4,
  kCloseButton = 5,
  kFindPrompt = 20,
  kFindEntry = 21,     // narrows the list to the books whose title or author hold its text
  kCountPrompt = 22,   // how many books the list shows, of how many
  kExportButton = 30,  // writes the list as it is shown to a file of comma-separated values
  kImportButton = 31,  // adds the books of such a file
};

// The form's controls; each entry follows its label.
enum FormControl : std::int32_t {
  kTitleEntry = 2,
  kAuthorEntry = 4,
  kPagesEntry = 6,
  kFinishedEntry = 8,
  kGenreList = 11,
  kNoteText = 13,
  kOkButton = 14,
  kCancelButton = 15,
  // The toolbar's history button (kToolbarHistoryControl): recalls the focused field's value.
  kRecallButton = 2011,
};

std::vector<rt::WindowDefinition> RecordsWindows();
