#pragma once
// On Windows the region calls are the system's own.

#include <windows.h>
