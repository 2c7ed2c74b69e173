#include "window/resize_handler.h"

#include "runtime/display/codes.h"
#include "runtime/gui/window_calls.h"

std::uint8_t ResizeCallback(void* object) {
  return static_cast<ResizeHandler*>(object)->OnSizeEvent();
}

void ResizeHandler::Release() {
  rt::UnregisterEventHandler(rt::EvSized, ResizeCallback, this, 0, 1, 0, 0);
  rt::QueueDispose(PLACES);
  rt::QueueDispose(RULES);
}
