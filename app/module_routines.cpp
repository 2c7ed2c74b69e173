/*
 * Constructs the program-wide objects on start; loads the two edit-in-place windows on start and
 * frees them on stop.
 */
#include "app/module_routines.h"

#include "app/program_globals.h"
#include "app/resources/window_definitions.h"
#include "runtime/gui/window_calls.h"
#include "runtime/program/program.h"

rt::Queue<EditInPlaceRecord> EditInPlaceQueue;
std::unique_ptr<rt::Window> MultiWindow;
std::unique_ptr<rt::Window> TextWindow;

void MainModuleRoutine(std::int32_t stop) {
  // Only starting does work here; a stop call leaves AppSettings constructed.
  if (stop != 0) return;
  rt::RuntimeInit();
  AppErrors.emplace();
  AppSettings.emplace();
  ClearThreadGlobals();
}

void EditInPlaceModuleRoutine(std::int32_t stop) {
  if (stop == 0) {
    MultiWindow = rt::LoadWindow(kEditInPlaceModule, kMultiWindowLabel);
    TextWindow = rt::LoadWindow(kEditInPlaceModule, kTextWindowLabel);
    return;
  }
  // Frees the windows in the reverse of their loading order.
  rt::FreeWindow(TextWindow);
  rt::FreeWindow(MultiWindow);
  rt::QueueFree(EditInPlaceQueue);
}
