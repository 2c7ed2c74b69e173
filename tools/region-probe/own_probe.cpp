// The same probe as win_probe.cpp, run against our own region calls: the same input, the same
// answers, so that the two can be compared line by line.

#include <cstdio>
#include <optional>

#include "winapi/winapi.h"

// After the region calls, which it uses.
#include "tools/region-probe/probe_cases.h"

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

int main() { return RunProbe(PrintRegion); }
