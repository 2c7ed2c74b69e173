#pragma once
// The shell every program on the framework runs in: from its entry point, registration with the
// runtime, the version check, the program's own sequence and the close-down; the process always
// ends with exit code 0.

#include "runtime/display/display_driver.h"
#include "runtime/program/program.h"

// Opens the platform's display for the program `identity` names and runs `entry` on it; without a
// display it says why on the standard error and runs nothing. Answers the process's exit code, 0.
int RunOnPlatformDisplay(const rt::display::ProgramIdentity& identity, void (*entry)());

// Starts the runtime with `program`, checks that it is at least version 261.2.0, runs `sequence`,
// closes down and ends the program. A runtime too old ends it at once, and so does a program that
// chose no display (saying "no display" on the standard error).
void RunProgram(const rt::Program& program, void (*sequence)());

// The part of every program's sequence around its own work: enters the main code, starts the
// reporter (AppErrors) and names the file users through it, runs `work`, and undoes both.
void RunProgramSequence(void (*work)());
