// The drivers that the shared driver cases run over.

#include "tests/support/driver_cases.h"

namespace driver_cases {

std::vector<Backend> EveryBackend() {
  std::vector<Backend> backends{InMemoryBackend(), SqliteBackend()};
  for (auto& backend : ServerBackends()) backends.push_back(std::move(backend));
  return backends;
}

}  // namespace driver_cases
