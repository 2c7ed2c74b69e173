/*
 * Answers questions about other programs' windows over one Xlib connection, opened by the
 * constructor and closed by the destructor. Search walks the window tree to turn a caption into an
 * id, which is then passed to the methods about one window; nothing is cached, so each asks the
 * server afresh. Failed requests reach a handler that ignores them, so results rest on return
 * statuses and on variables set beforehand.
 */
#include "tools/xprobe/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "runtime/display/x11/window_maximise.h"

namespace xprobe {
namespace {

// Memory that Xlib allocates goes back through XFree, not delete.
struct XFreeDeleter {
  void operator()(void* p) const { XFree(p); }
};

// Takes the name's bytes as they are, by their count, so a caption matches only when its encoding
// is the same too.
std::optional<std::string> CaptionOf(Display* display, Window window) {
  XTextProperty name{};
  if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) return std::nullopt;
  std::unique_ptr<unsigned char, XFreeDeleter> owned(name.value);
  return std::string(reinterpret_cast<char*>(name.value), name.nitems);
}

// Depth-first: clients may sit inside a window manager's frames.
std::optional<Window> Search(Display* display, Window under, const std::string& caption) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  // Siblings come bottom-most first in stacking order, so of two with the same caption the lower
  // one is found.
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    // A window is viewable only when its ancestors are mapped too, so skipping one here rightly
    // skips everything inside it.
    if (attributes.map_state != IsViewable) continue;
    if (CaptionOf(display, children[i]) == caption) return children[i];
    if (auto inside = Search(display, children[i], caption)) return inside;
  }
  return std::nullopt;
}

// Windows come and go while the probe looks (a window manager's, the program's): a request about
// one that has just gone fails, and the probe treats it as not found rather than ending.
int IgnoreError(Display*, XErrorEvent*) {
  // Xlib's default handler would print the error and exit. The value returned here is ignored.
  return 0;
}

}  // namespace

XProbe::XProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // The handler holds for the whole process, not just for this connection.
  XSetErrorHandler(IgnoreError);
}

XProbe::~XProbe() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::optional<XWindowId> XProbe::FindWindow(const std::string& caption,
                                            std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Looking before checking the time means that even zero patience gets one search.
    if (auto found = Search(display_, DefaultRootWindow(display_), caption)) return *found;
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

rt::Rect XProbe::Geometry(XWindowId window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes' x and y are relative to the parent, which may be a frame, so the window's own
  // origin is translated to root coordinates instead.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, x + attributes.width, y + attributes.height};
}

XWindowId XProbe::FocusedWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

bool XProbe::Viewable(XWindowId window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::optional<rt::Region> XProbe::BoundingShape(XWindowId window) {
  Bool shaped = False;
  Bool clipShaped = False;
  int x = 0;
  int y = 0;
  int xc = 0;
  int yc = 0;
  unsigned w = 0;
  unsigned h = 0;
  unsigned wc = 0;
  unsigned hc = 0;
  if (XShapeQueryExtents(display_, window, &shaped, &x, &y, &w, &h, &clipShaped, &xc, &yc, &wc,
                         &hc) == 0 ||
      !shaped) {
    return std::nullopt;
  }
  int count = 0;
  int ordering = 0;
  std::unique_ptr<XRectangle, XFreeDeleter> rects(
      XShapeGetRectangles(display_, window, ShapeBounding, &count, &ordering));
  rt::Region region;
  for (int i = 0; i < count; ++i) {
    const XRectangle& r = rects.get()[i];
    // Rectangles are relative to the window's origin; x 5 with width 10 gives an exclusive right
    // of 15.
    region.rects.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
  }
  return region;
}

std::string XProbe::WmClass(XWindowId window) {
  XClassHint hint{};
  if (XGetClassHint(display_, window, &hint) == 0) return {};
  // Xlib allocates the two strings separately, so each is freed by itself.
  std::unique_ptr<char, XFreeDeleter> name(hint.res_name);
  std::unique_ptr<char, XFreeDeleter> kind(hint.res_class);
  return std::string(name ? name.get() : "") + ',' + (kind ? kind.get() : "");
}

std::vector<std::string> XProbe::IconSizes(XWindowId window) {
  const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so this reads up to 64 MiB. A missing property also answers
  // Success, but with null data.
  if (XGetWindowProperty(display_, window, icon, 0, 1L << 24, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  // Each icon: its width and height, then that many pixels (32-bit items held as longs).
  const auto* items = reinterpret_cast<const unsigned long*>(data);
  std::vector<std::string> sizes;
  // A 16x16 icon takes 2 + 256 items, so the next header stands at 258. The loop needs two items
  // left for a header, and other formats aren't held as longs.
  for (unsigned long at = 0; format == 32 && at + 2 <= count;) {
    const unsigned long width = items[at];
    const unsigned long height = items[at + 1];
    sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    at += 2 + width * height;
  }
  return sizes;
}

bool XProbe::SendCloseRequest(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers the event to the client that created the window, past any window
  // manager. A nonzero status says that it was sent, not that the window closed.
  const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
  return sent != 0;
}

bool XProbe::AskWindowManagerToClose(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // asked on the user's behalf by a tool
  // Goes to the root window, where a window manager listens with these masks; event.xclient.window
  // names the window meant.
  const Status sent = XSendEvent(display_, DefaultRootWindow(display_), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
  return sent != 0;
}

void XProbe::AskWindowManagerToMaximise(XWindowId window) {
  rt::display::MaximiseOnX(display_, window);
}

bool XProbe::Maximised(XWindowId window) {
  return rt::display::IsMaximisedOnX(display_, window);
}

bool XProbe::WindowManagerManages(std::chrono::milliseconds patience) {
  const Window root = DefaultRootWindow(display_);
  // A reparenting manager moves this window from the root into a frame, so a parent other than the
  // root is the sign awaited.
  const Window canary = XCreateSimpleWindow(display_, root, 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(display_, canary);
  XSync(display_, False);
  bool framed = false;
  const auto until = std::chrono::steady_clock::now() + patience;
  // Unlike in FindWindow, zero patience gives false without a look.
  while (!framed && std::chrono::steady_clock::now() < until) {
    Window rootOf = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, canary, &rootOf, &parent, &children, &count) != 0) {
      std::unique_ptr<Window, XFreeDeleter> owned(children);
      framed = parent != root;
    }
    if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XDestroyWindow(display_, canary);
  XSync(display_, False);
  return framed;
}

bool XProbe::AddKeys(const std::vector<std::string>& keysyms) {
  if (display_ == nullptr) return false;
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display_, &first, &last);
  int perKey = 0;
  std::unique_ptr<KeySym, XFreeDeleter> map(
      XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &perKey));
  if (!map) return false;
  std::size_t added = 0;
  for (int key = first; key <= last && added < keysyms.size(); ++key) {
    // The map is one flat array of perKey keysyms a key, starting at first: with first 8 and
    // perKey 7, key 10 starts at 14.
    const KeySym* held = map.get() + static_cast<std::ptrdiff_t>(key - first) * perKey;
    if (std::any_of(held, held + perKey, [](KeySym k) { return k != NoSymbol; })) continue;
    const KeySym keysym = XStringToKeysym(keysyms[added].c_str());
    if (keysym == NoSymbol) return false;
    KeySym levels[] = {keysym, keysym};  // the same with Shift, as xdotool binds it
    XChangeKeyboardMapping(display_, key, 2, levels, 1);
    ++added;
  }
  XSync(display_, False);
  return added == keysyms.size();
}

XWindowId XProbe::ShowOwnWindow(const std::string& caption) {
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
  // Named before it is mapped, so that the caption is there as soon as the window shows.
  XStoreName(display_, window, caption.c_str());
  XMapWindow(display_, window);
  XSync(display_, False);
  return window;
}

std::vector<bool> PixelsOf(const rt::Region& region, std::int32_t width, std::int32_t height) {
  // Row by row: with width 10, pixel (3, 2) is at 23. Parts of rectangles outside width and height
  // are clipped away.
  std::vector<bool> pixels(static_cast<std::size_t>(width) * height, false);
  for (const rt::Rect& r : region.rects) {
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
      for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
        pixels[static_cast<std::size_t>(y) * width + x] = true;
      }
    }
  }
  return pixels;
}

}  // namespace xprobe
