#pragma once
// What the program does when the X server refuses a request or goes away. Xlib's own handlers end
// the process with exit code 1, and the program must always end with 0:
//   - a refused request (a protocol error, e.g. after another client resized the window beyond
//     what the server can buffer) is reported on standard error, the first of a run only, and
//     the program carries on: it still answers its close request and writes its profile;
//   - a lost server ends the process at once with exit code 0, as a lost window would; no profile
//     write is lost, as the runtime puts gathered writes on disk before it waits for input.
//     SIGPIPE is ignored, so that a write to the closed connection reaches Xlib as an error
//     rather than killing the process.

namespace rt::display {

// Makes these the process's Xlib error handlers (Xlib keeps one pair for the whole process).
void InstallXFaultHandlers();

}  // namespace rt::display
