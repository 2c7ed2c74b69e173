#pragma once
// The Windows API as the Win32 display uses it: wide-character calls, and no min and max macros;
// the common controls (list views, tab controls, subclassing).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>
