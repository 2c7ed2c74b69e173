// Black-box probe of the system's region calls: a 32-bit Windows console program that answers the
// cases of probe_cases.h with the rectangles of the regions the system builds.

#include <windows.h>

#include <cstdio>
#include <vector>

// After the region calls, which it uses.
#include "probe_cases.h"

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

int main() { return RunProbe(PrintRegion); }
