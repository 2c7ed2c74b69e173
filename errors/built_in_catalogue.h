#pragma once
// The program's own message catalogue, as a packed message table (see ErrorReporter::LoadCatalogue
// for the format). The bytes are a constant of the program and never move.

#include <cstdint>
#include <span>

std::span<const std::uint8_t> BuiltInCatalogue();
