// Starts a program, waits until a top-level window with the given caption is mapped and the
// program has painted it, then asks it to close as a window manager does (WM_DELETE_WINDOW) and
// waits for the program to end. Timing the probe times the program's start to its first painted
// window, and its close. A program finishes the paint it is in before it reads the close request,
// so the whole first paint is timed (with its fonts loaded), whichever part of it is seen first.
// Usage: startup_probe [--peak-memory FILE] [--paint-time FILE] CAPTION PROGRAM [ARGUMENT...]
//   (on $DISPLAY, with no window manager); --peak-memory writes the program's peak resident size
//   in kilobytes to FILE once it has ended; --paint-time waits, after the first paint, until the
//   window has drawn nothing for a while (kSettled) before it asks to close, and writes the
//   seconds from the launch to the window's last drawing to FILE: the time to a window whose
//   contents come after its first paint (a list filled once the window shows).
// Ends with the program's exit code; with 2 when the window did not come or the program did not
// end within 10 seconds.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kSettled = std::chrono::milliseconds(500);

bool HasCaption(Display* display, Window window, const std::string& caption) {
  XTextProperty name{};
  if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) return false;
  const bool same = caption == reinterpret_cast<const char*>(name.value);
  XFree(name.value);
  return same;
}

// Windows that cannot be watched for drawing (input-only ones, as Wine makes) or that are gone by
// the time they are asked about are no concern of the probe's.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// Waits for the next X event until `until`; false when the time ran out.
bool NextEvent(Display* display, XEvent& event, Clock::time_point until) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, &event);
  return true;
}

// True once the window shows something other than one colour: the server's own clearing of a
// newly mapped window is damage too, but the program has not drawn yet.
bool ShowsDrawing(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool drawn = false;
  for (int y = 0; y < image->height && !drawn; ++y) {
    for (int x = 0; x < image->width && !drawn; ++x) drawn = XGetPixel(image, x, y) != first;
  }
  XDestroyImage(image);
  return drawn;
}

void AskToClose(Display* display, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);
}

// The program's exit code once it has ended (its peak resident size in `peakKilobytes`), or -1
// when it is still running at `until`.
int WaitExit(pid_t child, Clock::time_point until, long& peakKilobytes) {
  for (;;) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, WNOHANG, &usage) == child) {
      peakKilobytes = usage.ru_maxrss;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    }
    if (Clock::now() >= until) return -1;
    usleep(1000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* memoryFile = nullptr;
  const char* paintFile = nullptr;
  for (;;) {
    const std::string option = argc >= 3 ? argv[1] : "";
    if (option == "--peak-memory") {
      memoryFile = argv[2];
    } else if (option == "--paint-time") {
      paintFile = argv[2];
    } else {
      break;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc < 3) {
    std::fputs(
        "usage: startup_probe [--peak-memory FILE] [--paint-time FILE] CAPTION PROGRAM "
        "[ARGUMENT...]\n",
        stderr);
    return 2;
  }
  const std::string caption = argv[1];
  Display* display = XOpenDisplay(nullptr);
  int damageEvents = 0;
  int damageErrors = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
    std::fputs("startup_probe: no X display with the Damage extension\n", stderr);
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  // Watching the root's children before the program starts, so that no window goes unseen.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto launched = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  const auto until = Clock::now() + kPatience;
  // Each new top-level window is watched for drawing from its creation on, before it can be
  // mapped and painted; the caption is only known once it is mapped.
  Window window = 0;
  bool painted = false;
  XEvent event{};
  while (!painted && NextEvent(display, event, until)) {
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
      XFlush(display);
    } else if (event.type == MapNotify && window == 0 &&
               HasCaption(display, event.xmap.window, caption)) {
      window = event.xmap.window;
      painted = ShowsDrawing(display, window);
    } else if (event.type == damageEvents + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display, damage.damage, None, None);  // to hear of the next drawing too
      painted = damage.drawable == window && ShowsDrawing(display, window);
    }
  }
  auto lastDrawn = Clock::now();
  while (painted && paintFile != nullptr && NextEvent(display, event, lastDrawn + kSettled)) {
    if (event.type != damageEvents + XDamageNotify) continue;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    XDamageSubtract(display, damage.damage, None, None);
    if (damage.drawable == window) lastDrawn = Clock::now();
  }
  const std::chrono::duration<double> toPaint = lastDrawn - launched;
  int code = -1;
  long peakKilobytes = 0;
  if (painted) {
    AskToClose(display, window);
    code = WaitExit(child, until, peakKilobytes);
  }
  if (code >= 0 && memoryFile != nullptr) {
    if (std::FILE* out = std::fopen(memoryFile, "w")) {
      std::fprintf(out, "%ld\n", peakKilobytes);
      std::fclose(out);
    }
  }
  if (code >= 0 && paintFile != nullptr) {
    if (std::FILE* out = std::fopen(paintFile, "w")) {
      std::fprintf(out, "%.6f\n", toPaint.count());
      std::fclose(out);
    }
  }
  if (code < 0) {
    std::fprintf(stderr, "startup_probe: %s %s\n", argv[2],
                 window == 0 ? "showed no window captioned so"
                 : !painted  ? "did not paint its window"
                             : "did not end when asked to");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    code = 2;
  }
  XCloseDisplay(display);
  return code;
}
