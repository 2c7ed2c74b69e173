// Black-box probe of the system's region calls: a 32-bit Windows console program that reads one
// case a line from standard input and prints the rectangles of the region the system builds.
//
//   E left top right bottom            -> CreateEllipticRgn
//   P fillMode count x1 y1 ... xn yn   -> CreatePolygonRgn
//
// Each answer is one line: "NULL" when no region was made, otherwise the number of rectangles
// followed by left top right bottom of each.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void PrintRegion(HRGN region) {
  if (region == nullptr) {
    std::printf("NULL\n");
    return;
  }
  DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  GetRegionData(region, size, data);
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  std::printf("%lu", static_cast<unsigned long>(data->rdh.nCount));
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    std::printf(" %ld %ld %ld %ld", rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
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
      long l = 0, t = 0, r = 0, b = 0;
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
    std::fflush(stdout);
  }
  return 0;
}
