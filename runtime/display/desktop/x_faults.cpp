#include "runtime/display/desktop/x_faults.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace rt::display {
namespace {

// One fault brings a train of refusals (a lost back buffer fails every drawing call that
// follows), so the first is told and the rest are not. Process-wide, as the handler is.
bool told = false;

int RequestRefused(Display* display, XErrorEvent* error) {
  if (told) return 0;
  told = true;
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr,
               "kavrin: the X server refused request %d.%d (%s, resource 0x%lx); carrying on, "
               "and not reporting further refusals\n",
               error->request_code, error->minor_code, text, error->resourceid);
  return 0;
}

int ServerLost(Display*) {
  std::fputs("kavrin: the connection to the X server was lost\n", stderr);
  std::_Exit(0);
}

}  // namespace

void InstallXFaultHandlers() {
  // A write to a connection the server has closed would otherwise end the process by SIGPIPE
  // before Xlib sees the error; ignored, the write fails and Xlib calls ServerLost.
  std::signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(RequestRefused);
  XSetIOErrorHandler(ServerLost);
}

}  // namespace rt::display
