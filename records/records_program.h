#pragma once
// The records program from its entry point: registration with the runtime, the version check,
// the main sequence around the list window, and the close-down. The process always ends with exit
// code 0.

#include <cstdint>
#include <string>

#include "runtime/program/program.h"

rt::Program RecordsProgram();

// The location given by --database= on the command line (books_on_disk.h); empty when none was.
void SetRecordsDatabase(std::string location);
void RecordsProgramEntry();
// Starts the reporter, runs the list window over the books where the command line, the profile or
// else the default says (books_on_disk.h), and stops the reporter again.
void RecordsSequence();
void RecordsModuleRoutine(std::int32_t stop);
