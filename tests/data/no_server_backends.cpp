// A build without a server driver runs the driver cases over the drivers it has.

#include "tests/support/driver_cases.h"

namespace driver_cases {

std::vector<Backend> ServerBackends() {
  return {};
}

}  // namespace driver_cases
