// Times the region calls of whichever build this is: built here it measures our own
// (winapi/portable/), built for Windows and run under Wine it measures the system's, so that
// bench/run can set the two side by side. Each case is one create and one delete of the program's
// regions: the ellipses of its window sizes, its triangle, and a self-crossing star in both fill
// modes.
//
//   region_bench [seconds]   times each case for about that long (default 1); prints one line a
//                            case: its name and the best nanoseconds per call over several rounds.
// Ends with exit code 1 when a call makes no region.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "winapi/winapi.h"

namespace {

struct Case {
  std::string name;
  std::function<HRGN()> create;
};

// A star of `points` corners on a circle, each joined to the one `step` corners on.
std::vector<POINT> Star(int points, int step, int radius, int centre) {
  std::vector<POINT> corners;
  for (int k = 0; k < points; ++k) {
    const double angle = 2 * std::numbers::pi * k * step / points;
    corners.push_back({static_cast<std::int32_t>(std::lround(centre + radius * std::sin(angle))),
                       static_cast<std::int32_t>(std::lround(centre - radius * std::cos(angle)))});
  }
  return corners;
}

HRGN Polygon(const std::vector<POINT>& points, int fillMode) {
  return CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode);
}

std::vector<Case> Cases() {
  static const std::vector<POINT> triangle{{0, 0}, {200, 0}, {100, 200}};
  static const std::vector<POINT> star = Star(40, 17, 300, 300);
  return {
      {"ellipse 455x238", [] { return CreateEllipticRgn(0, 0, 455, 238); }},
      {"ellipse 1000x1000", [] { return CreateEllipticRgn(0, 0, 1000, 1000); }},
      {"ellipse 1920x1080", [] { return CreateEllipticRgn(0, 0, 1920, 1080); }},
      {"triangle", [] { return Polygon(triangle, ALTERNATE); }},
      {"star40 alternate", [] { return Polygon(star, ALTERNATE); }},
      {"star40 winding", [] { return Polygon(star, WINDING); }},
  };
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per create-and-delete over `calls` calls; negative when a call made no region.
double TimeCalls(const Case& c, long calls) {
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < calls; ++i) {
    HRGN region = c.create();
    if (region == nullptr) return -1;
    DeleteObject(region);
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
         static_cast<double>(calls);
}

// The best of several rounds, each long enough to read the clock well.
double BestTime(const Case& c, double seconds) {
  constexpr int kRounds = 5;
  const double roundNs = seconds * 1e9 / kRounds;
  long calls = 1;
  double best = TimeCalls(c, calls);
  while (best >= 0 && best * static_cast<double>(calls) < roundNs / 10 && calls < (1L << 30)) {
    calls *= 2;
    best = TimeCalls(c, calls);
  }
  calls = std::max(1L, static_cast<long>(roundNs / std::max(best, 1.0)));
  for (int round = 0; round < kRounds && best >= 0; ++round) {
    const double ns = TimeCalls(c, calls);
    best = ns < 0 ? ns : std::min(best, ns);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  int status = 0;
  for (const Case& c : Cases()) {
    const double ns = BestTime(c, seconds);
    if (ns < 0) {
      std::printf("%s: no region\n", c.name.c_str());
      status = 1;
      continue;
    }
    std::printf("%s\t%.0f\n", c.name.c_str(), ns);
    std::fflush(stdout);
  }
  return status;
}
