// kavrin-xprobe: the X questions that ./run asks about kavrin's window.
//   kavrin-xprobe find CAPTION    prints the window id (waits up to 10 s)
//   kavrin-xprobe close CAPTION   sends the window manager's close request
//   kavrin-xprobe shape CAPTION   prints the bounding shape's rectangles, or "none"
//   kavrin-xprobe show CAPTION    shows a window of its own with this caption, as another
//                                 program's, prints its id and keeps it until it is ended
//   kavrin-xprobe class CAPTION   prints WM_CLASS as "instance,class" (empty when it has none)
//   kavrin-xprobe icons CAPTION   prints the sizes of the icons in _NET_WM_ICON, one a line

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "tools/xprobe/x_probe.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kavrin-xprobe find|close|shape|show|class|icons CAPTION\n";
    return 2;
  }
  const std::string verb = argv[1];
  const char* display = std::getenv("DISPLAY");
  xprobe::XProbe probe(display == nullptr ? "" : display);
  if (!probe.Connected()) {
    std::cerr << "kavrin-xprobe: cannot open the display\n";
    return 1;
  }
  if (verb == "show") {
    std::cout << probe.ShowOwnWindow(argv[2]) << std::endl;
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  const auto window = probe.FindWindow(argv[2], std::chrono::seconds(10));
  if (!window) {
    std::cerr << "kavrin-xprobe: no window captioned \"" << argv[2] << "\"\n";
    return 1;
  }
  if (verb == "find") {
    std::cout << *window << '\n';
  } else if (verb == "close") {
    return probe.SendCloseRequest(*window) ? 0 : 1;
  } else if (verb == "shape") {
    const auto shape = probe.BoundingShape(*window);
    if (!shape) std::cout << "none\n";
    for (const rt::Rect& r : shape ? shape->rects : rt::Rects{}) {
      std::cout << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '\n';
    }
  } else if (verb == "class") {
    std::cout << probe.WmClass(*window) << '\n';
  } else if (verb == "icons") {
    for (const std::string& size : probe.IconSizes(*window)) std::cout << size << '\n';
  } else {
    std::cerr << "kavrin-xprobe: unknown verb " << verb << '\n';
    return 2;
  }
  return 0;
}
