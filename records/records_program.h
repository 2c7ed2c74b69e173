#pragma once
// The records program from its entry point: registration with the runtime, the version check,
// the main sequence around the list window, and the close-down. The process always ends with exit
// code 0.

#include <cstdint>

#include "runtime/program/program.h"

rt::Program RecordsProgram();

void RecordsProgramEntry();
// Starts the reporter, runs the list window over the books file in the user's data folder, and
// stops the reporter again.
void RecordsSequence();
void RecordsModuleRoutine(std::int32_t stop);
