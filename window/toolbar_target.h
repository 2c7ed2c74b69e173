#pragma once
// One target of a toolbar dispatcher: the part of a window that the toolbar works on.

#include <cstdint>

class WindowController;

class ToolbarTarget {
 public:
  virtual ~ToolbarTarget() = default;

  virtual void Notify() = 0;
  // The target has just been made current by its id.
  virtual void Activate() = 0;
  // Nonzero: this target wants to be the current one.
  virtual std::uint8_t ClaimsToolbar() = 0;
  // request: the window's pending record-navigation request.
  virtual void HandleAccepted(std::int32_t* request, WindowController* controller) = 0;
};
