#pragma once
// The program from its entry point: registration with the runtime, the version check, the main
// sequence around the main window, and the close-down. The process always ends with exit code 0.

#include "runtime/program/program.h"

// The program as the runtime is given it: the module routines in order, the per-thread globals
// and the stored window definitions.
rt::Program KavrinProgram();

void ProgramEntry();
void MainSequence();
void RunStartHooks();
void RunStopHooks();
