#pragma once
// On Windows the region calls are the system's own. The system header's min and max macros would
// break std::min and std::max in every file that includes this one.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
