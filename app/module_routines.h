#pragma once
// The start/stop routines of the program's modules, in the order the runtime runs them, and the
// edit-in-place module's objects. A routine's argument is 0 to start and nonzero to stop.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/data/queue.h"
#include "runtime/gui/prepared_window.h"

struct EditInPlaceRecord {
  std::int32_t COLOR = {};
  std::string TEXT = {};     // at most 24 characters
  std::string TEXTKEY = {};  // at most 24 characters
};

// Nothing adds to it; the edit-in-place module's stop routine empties it.
extern rt::Queue<EditInPlaceRecord> EditInPlaceQueue;

// The two edit-in-place windows, prepared for the whole run and never opened.
extern std::unique_ptr<rt::Window> MultiWindow;
extern std::unique_ptr<rt::Window> TextWindow;

void MainModuleRoutine(std::int32_t stop);
void EditInPlaceModuleRoutine(std::int32_t stop);
