// The probes' shared loop: reads one case a line from standard input and prints the region that
// the region calls in scope build for it, through the probe's own PrintRegion.
//
//   E left top right bottom            -> CreateEllipticRgn
//   P fillMode count x1 y1 ... xn yn   -> CreatePolygonRgn
//
// Each answer is one line: "NULL" when no region was made, otherwise the number of rectangles
// followed by left top right bottom of each; "BAD" for a line that is no case. Include it after
// the header that declares the region calls.
#pragma once

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

template <class PrintRegion>
int RunProbe(PrintRegion print) {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "E") {
      int l = 0, t = 0, r = 0, b = 0;
      in >> l >> t >> r >> b;
      print(CreateEllipticRgn(l, t, r, b));
    } else if (kind == "P") {
      int mode = 0, count = 0;
      in >> mode >> count;
      std::vector<POINT> points(count > 0 ? count : 1);
      for (int i = 0; i < count; ++i) in >> points[i].x >> points[i].y;
      print(CreatePolygonRgn(points.data(), count, mode));
    } else {
      std::printf("BAD\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
