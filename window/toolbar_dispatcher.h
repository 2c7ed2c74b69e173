#pragma once
// Routes a window's toolbar traffic to one of its registered targets, the current one: the target
// of the record in LIST's buffer, that is the record read or added last. Targets are registered by
// adding a ToolbarRecord to LIST. While stopped (LIST null) every operation does nothing, and a
// record without a target (ITEM null) is passed over.

#include <cstdint>
#include <memory>

#include "runtime/data/queue.h"

class ToolbarTarget;
class WindowController;

struct ToolbarRecord {
  std::int32_t ID = {};
  ToolbarTarget* ITEM = {};
};

class ToolbarDispatcher {
 public:
  virtual ~ToolbarDispatcher() = default;

  std::unique_ptr<rt::Queue<ToolbarRecord>> LIST = {};  // null while stopped

  virtual void NotifyTarget();
  virtual void Stop();
  // Hands an accepted control to the current target.
  virtual void RouteAccepted(std::int32_t* request, WindowController* controller);

  void Start();
  // id nonzero: makes the target with that id current and activates it. 0: the last target in
  // list order that claims the toolbar becomes current, without being activated.
  void Retarget(std::int32_t id);

 private:
  ToolbarTarget* Current() const;
};
