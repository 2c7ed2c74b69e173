#include "runtime/display/desktop/x_connection.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <FL/Fl.H>

#include <chrono>
#include <clocale>
#include <thread>

#include "runtime/display/desktop/fltk_options.h"
#include "runtime/display/desktop/x_faults.h"
#include "runtime/display/x11/window_maximise.h"
#include "runtime/display/x11/x_bell.h"

namespace rt::display {
namespace {

// Typing follows the user's locale, as in any desktop program: Xlib's input method loads the
// locale's compose table (dead keys, Compose sequences) when FLTK opens it with the display.
// Only the character type is taken: the runtime formats and parses numbers in the "C" locale.
void UseTheUsersKeyboardLocale() {
  if (std::setlocale(LC_CTYPE, "") == nullptr || !XSupportsLocale()) {
    std::setlocale(LC_CTYPE, "C");
  }
  XSetLocaleModifiers("");
}

// A server refuses a connection for a moment while it starts, and while it has as many clients as
// it takes (255 for Xvfb and Xorg): a start asks again for a while before it gives up.
Display* OpenPatiently(bool named) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPatience = std::chrono::seconds(3);
  constexpr auto kAskAgainAfter = std::chrono::milliseconds(50);
  const auto until = Clock::now() + kPatience;
  Display* display = XOpenDisplay(nullptr);
  while (display == nullptr && named && Clock::now() < until) {
    std::this_thread::sleep_for(kAskAgainAfter);
    display = XOpenDisplay(nullptr);
  }
  return display;
}

}  // namespace

std::unique_ptr<XConnection> XConnection::Open(std::string* whyNot) {
  UseTheUsersKeyboardLocale();
  InstallXFaultHandlers();
  SetFltkOptions();
  const char* name = XDisplayName(nullptr);
  Display* display = OpenPatiently(name != nullptr && *name != '\0');
  if (display == nullptr) {
    if (whyNot != nullptr) {
      *whyNot = (name == nullptr || *name == '\0')
                    ? std::string("no X display is set (DISPLAY is empty)")
                    : "cannot open the X display \"" + std::string(name) + "\"";
    }
    return nullptr;
  }
  fl_open_display(display);
  return std::make_unique<XConnection>(display);
}

XConnection::~XConnection() {
  fl_close_display();
}

XWindowId XConnection::IdOf(const Fl_Window& window) {
  return fl_xid(&window);
}

bool XConnection::HasWindowManager() const {
  const std::string selection = "WM_S" + std::to_string(DefaultScreen(display_));
  // A window manager interns the selection's name as it takes it: where the server has never
  // known the name, nobody owns the selection, and its owner need not be asked for.
  const Atom atom = XInternAtom(display_, selection.c_str(), True);
  return atom != None && XGetSelectionOwner(display_, atom) != None;
}

void XConnection::ShowAndWait(Fl_Window& window) const {
  using Clock = std::chrono::steady_clock;
  constexpr auto kAskAgainAfter = std::chrono::seconds(1);
  window.show();
  auto asked = Clock::now();
  for (;;) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, fl_xid(&window), &attributes);
    if (attributes.map_state == IsViewable) break;
    // A window manager can drop a map request (seen with openbox, about one start in thirty), and
    // the window would never appear: ask again.
    if (Clock::now() - asked >= kAskAgainAfter) {
      XMapWindow(display_, fl_xid(&window));
      asked = Clock::now();
    }
    Fl::wait(0.05);
  }
}

void XConnection::TakeFocus(const Fl_Window& window) const {
  XSetInputFocus(display_, fl_xid(&window), RevertToParent, CurrentTime);
  XFlush(display_);
}

void XConnection::Bell(std::int32_t frequency, std::int32_t duration) const {
  RingBell(display_, frequency, duration);
}

void XConnection::Flush() const {
  XFlush(display_);
}

void XConnection::Sync() const {
  XSync(display_, False);
}

std::optional<XConnection::FocusNews> XConnection::FocusNewsOf(const void* xevent) {
  const auto& event = *static_cast<const XEvent*>(xevent);
  if (event.type != FocusIn && event.type != FocusOut) return std::nullopt;
  const XFocusChangeEvent& change = event.xfocus;
  if (change.detail == NotifyInferior || change.detail == NotifyPointer) return std::nullopt;
  if (change.mode == NotifyGrab || change.mode == NotifyUngrab) return std::nullopt;
  return FocusNews{change.window, event.type == FocusIn};
}

std::optional<XConnection::ConfigureNews> XConnection::ConfigureNewsOf(const void* xevent) {
  const auto& event = *static_cast<const XEvent*>(xevent);
  if (event.type != ConfigureNotify) return std::nullopt;
  const XConfigureEvent& configure = event.xconfigure;
  return ConfigureNews{configure.window,
                       {configure.x, configure.y, configure.width, configure.height},
                       configure.send_event != False};
}

bool XConnection::IsMaximised(XWindowId window) const {
  return IsMaximisedOnX(display_, window);
}

void XConnection::Maximise(XWindowId window) const {
  MaximiseOnX(display_, window);
}

}  // namespace rt::display
