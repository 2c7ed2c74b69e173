// The same probe as win_probe.cpp, run against our own region calls: the same input, the same
// answers, so that the two can be compared line by line.

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "winapi/winapi.h"

namespace {

void PrintRegion(HRGN region) {
  const std::optional<rt::Region> pixels = winapi::RegionPixels(region);
  if (!pixels) {
    std::printf("NULL\n");
    return;
  }
  std::printf("%zu", pixels->rects.size());
  for (const rt::Rect& rect : pixels->rects) {
    std::printf(" %d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  }
  std::printf("\n");
  DeleteObject(region);
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "E") {
      int l = 0, t = 0, r = 0, b = 0;
      in >> l >> t >> r >> b;
      PrintRegion(CreateEllipticRgn(l, t, r, b));
    } else if (kind == "P") {
      int mode = 0, count = 0;
      in >> mode >> count;
      std::vector<POINT> points(count > 0 ? count : 1);
      for (int i = 0; i < count; ++i) in >> points[i].x >> points[i].y;
      PrintRegion(CreatePolygonRgn(points.data(), count, mode));
    } else {
      std::printf("BAD\n");
    }
  }
  return 0;
}
