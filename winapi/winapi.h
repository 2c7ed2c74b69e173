#pragma once
// The few Windows calls the program makes: window regions (CreateEllipticRgn, CreatePolygonRgn,
// SetWindowRgn, DeleteObject) and their types (HRGN, HWND, POINT, BOOL, ALTERNATE, WINDING).
//
// The build picks the header behind this one: on Windows it is <windows.h>, elsewhere our own
// calls (winapi/portable/), which give every region the same pixels as Windows does.

#include "winapi_system.h"
