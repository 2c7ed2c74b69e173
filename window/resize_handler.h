#pragma once
// A window's resize handler. While attached it has ResizeCallback registered with the runtime as
// its handler for EvSized; Release (called by the window controller's Teardown) unregisters it and
// disposes of its two queues.

#include <cstdint>
#include <memory>

#include "runtime/data/queue.h"

// A control as the window was laid out: where it was and how big.
struct ResizePlaceRecord {
  std::int32_t CONTROL = {};
  std::int32_t LEFT = {};
  std::int32_t TOP = {};
  std::int32_t WIDTH = {};
  std::int32_t HEIGHT = {};
};

// How a control follows the window's size.
struct ResizeRuleRecord {
  std::int32_t CONTROL = {};
  std::uint16_t MOVE = {};  // the handler's own codes
  std::uint16_t RESIZE = {};
};

class ResizeHandler {
 public:
  virtual ~ResizeHandler() = default;

  std::unique_ptr<rt::Queue<ResizePlaceRecord>> PLACES = {};
  std::unique_ptr<rt::Queue<ResizeRuleRecord>> RULES = {};

  // The answer goes back to the runtime unchanged: nonzero consumes the event.
  virtual std::uint8_t OnSizeEvent() = 0;

  void Release();
};

// The runtime's handler for EvSized; `object` is the ResizeHandler.
std::uint8_t ResizeCallback(void* object);
