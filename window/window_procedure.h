#pragma once
// The shell of every window procedure: load the window's definition into the procedure's locals,
// make its controller, run it, then release the controller and the window. The locals hold at
// least `window` (the loaded window) and `controller` (a WindowController or a specialisation).

#include <cstdint>
#include <memory>
#include <string_view>

#include "errors/error_reporter.h"
#include "runtime/gui/window_calls.h"
#include "window/requests.h"

// Reports that `label` of `module` names no window definition: "Procedure not defined" with the
// label as its message.
void ReportMissingWindow(ErrorReporter& errors, std::string_view module, std::string_view label);

// Runs the window `label` of `module` with the controller `makeController` makes (it may set up
// further locals too) and answers the window's response. A label without a definition opens
// nothing: it is reported through `errors` and the answer is ResponseCancelled.
template <typename Locals, typename MakeController>
std::uint8_t RunWindowProcedure(Locals& locals, std::string_view module, std::string_view label,
                                ErrorReporter& errors, MakeController makeController) {
  locals.window = rt::LoadWindow(module, label);
  if (!locals.window) {
    ReportMissingWindow(errors, module, label);
    return ResponseCancelled;
  }
  locals.controller = makeController();
  const auto response = static_cast<std::uint8_t>(locals.controller->Execute());
  locals.controller.reset();
  rt::FreeWindow(locals.window);
  return response;
}
