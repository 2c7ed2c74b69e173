#pragma once
// A browse list of a window, as the window controller drives it.

#include <cstdint>

class BrowseHandler {
 public:
  virtual ~BrowseHandler() = default;

  // Nonzero asks the controller for a refresh after the current event.
  virtual std::uint8_t WantsRefresh() = 0;
  // The controller forgets the browse afterwards.
  virtual void Release() = 0;
  // force: 0 = not forced; higher values are stronger requests.
  virtual void Rebuild(std::uint8_t force) = 0;
  virtual void ArmKeys() = 0;
  virtual void AfterEvent() = 0;
  virtual void SyncBuffer() = 0;
  // Called once every browse of the window has been rebuilt.
  virtual void Redraw() = 0;
};
