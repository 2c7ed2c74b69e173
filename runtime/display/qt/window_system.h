#pragma once
// Which window system the Qt display shows its windows on. Qt ends the process when it cannot
// reach the one it tries, so the display asks first whether a Wayland compositor or an X server
// answers: a program without either reports it and ends as it would on any other display.

#include <optional>
#include <string>

namespace rt::display {

// Qt's name for the platform to use ("wayland" or "xcb"); the user's own QT_QPA_PLATFORM where
// set. Nullopt, with the reason in `whyNot`, when neither a compositor ($WAYLAND_DISPLAY) nor an
// X server ($DISPLAY) takes a connection.
std::optional<std::string> ReachableWindowSystem(std::string* whyNot);

}  // namespace rt::display
