#pragma once
// The program's stored window definitions, as the runtime finds them by module and label.

#include <vector>

#include "runtime/display/window_definition.h"

inline constexpr const char* kMainModule = "kavrin$KAVRI001";
inline constexpr const char* kMainWindowLabel = "P1$WINDOW";
inline constexpr const char* kEditInPlaceModule = "kavrin$EDITINPLACE";
inline constexpr const char* kMultiWindowLabel = "$MULTIWINDOW";
inline constexpr const char* kTextWindowLabel = "$TXTWINDOW";
inline constexpr const char* kPopupModule = "kavrin$POPUP";
inline constexpr const char* kPopupWindowLabel = "P10$W";
inline constexpr const char* kQueryModule = "kavrin$QUERY";
inline constexpr const char* kQueryWindowLabel = "P3$W";

// The main window, the two edit-in-place windows, the popup and the query window.
std::vector<rt::WindowDefinition> ProgramWindows();
