#include "app/main_window.h"

#include "app/program_globals.h"
#include "app/resources/window_definitions.h"
#include "runtime/display/codes.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/window_procedure.h"

namespace {

// The triangle does not depend on the window's size.
constexpr std::array<POINT, 3> kTriangle = {{{0, 0}, {200, 0}, {100, 200}}};

std::int32_t WindowNumber(std::int32_t property) {
  return static_cast<std::int32_t>(rt::GetProperty(0, property).Number());
}

// The system's window handle, which the runtime reports as a number.
HWND WindowHandle() {
  const auto number =
      static_cast<std::uintptr_t>(rt::GetProperty(0, rt::PropWindowHandle).Number());
  return reinterpret_cast<HWND>(number);
}

}  // namespace

void MainWindowProc() {
  MainWindowLocals locals;
  AppResponse = RunWindowProcedure(locals, kMainModule, kMainWindowLabel, *AppErrors, [&] {
    locals.region = {};
    locals.windowHandle = {};
    locals.points = std::make_unique<std::array<POINT, 100>>();
    locals.points->fill(POINT{0, 0});
    return std::make_unique<MainWindowController>(locals);
  });
}

Verdict MainWindowController::Setup() {
  AppErrors->TrackProcedure("Wkavrin", 0);
  REQUEST = AppRequest;
  const Verdict v = WindowController::Setup();
  if (v != VerdictGo) return v;
  FIRSTFIELD = 1;  // "Elipsa" has the focus when the window opens
  VCRREQUEST = &AppVcrRequest;
  ERRORS = &*AppErrors;
  AttachToolbar(&LINK->toolbar);
  AppRequest = 0;
  AppResponse = 0;
  rt::OpenWindow(*LINK->window);
  OPENED = 1;
  ArmAlerts();
  return v;
}

Verdict MainWindowController::Teardown() {
  const Verdict v = WindowController::Teardown();
  if (v != VerdictGo) return v;  // the procedure name stays registered
  AppErrors->TrackProcedure("", 1);
  return v;
}

Verdict MainWindowController::OnWindowEvent() {
  return WindowController::OnWindowEvent();
}

Verdict MainWindowController::OnAccepted() {
  const Verdict v = WindowController::OnAccepted();
  switch (rt::AcceptedControl()) {
    case 1: {  // "Elipsa": the outline's own width and height, as the runtime reports them
      SyncBuffers();
      const std::int32_t width = WindowNumber(rt::PropWidth);
      const std::int32_t height = WindowNumber(rt::PropHeight);
      Reshape(CreateEllipticRgn(0, 0, width, height));
      break;
    }
    case 2:  // "Trokut"
      SyncBuffers();
      std::copy(kTriangle.begin(), kTriangle.end(), LINK->points->begin());
      Reshape(CreatePolygonRgn(LINK->points->data(), 3, WINDING));
      break;
    default:
      break;
  }
  return v;
}

// Every press replaces the outline with a new region; SetWindowRgn takes ownership of it, so the
// handle kept in the locals is only a note of the last one created.
void MainWindowController::Reshape(HRGN region) {
  LINK->region = region;
  LINK->windowHandle = WindowHandle();
  SetWindowRgn(LINK->windowHandle, LINK->region, 1);
}
