/*
 * Puts label and module into the reporter's text, then raises the error.
 */
#include "window/window_procedure.h"

#include <string>

#include "errors/catalogue_ids.h"

void ReportMissingWindow(ErrorReporter& errors, std::string_view module, std::string_view label) {
  // Set before Raise, which receives only the id; Main in app gives "Main (app)".
  errors.MESSAGETEXT = std::string(label) + " (" + std::string(module) + ")";
  errors.Raise(msg::kProcedureNotDefined);
}
