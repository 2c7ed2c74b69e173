#pragma once
// An X window's id as the displays on X hold it, without Xlib's header (whose macros, None,
// Cursor and the like, must not meet the runtime's headers or a toolkit's).

namespace rt::display {

using XWindowId = unsigned long;  // an X window id (XID)

}  // namespace rt::display
