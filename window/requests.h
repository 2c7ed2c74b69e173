#pragma once
// The request a window is called with and the response it gives back.

#include <cstdint>

// 0: the window edits no record.
enum Request : std::uint8_t {
  RequestInsert = 1,
  RequestChange = 2,
  RequestDelete = 3,
};

// 0: no response has been set yet.
enum Response : std::uint8_t {
  ResponseDone = 1,
  ResponseCancelled = 2,
};
