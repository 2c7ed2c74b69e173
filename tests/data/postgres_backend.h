#pragma once
// The tests' throwaway PostgreSQL server (scripts/postgres-server, started by ctest's fixture),
// whose libpq connection string is in the file that $KAVRIN_TEST_POSTGRES names.

#include <string>

#include "tests/support/driver_cases.h"

namespace driver_cases {

std::string ServerLocation();
// A connection string whose tables live in the test's own schema, which MakeSchema makes empty;
// `settings` are further server settings for its sessions ("-c name=value ...").
std::string SchemaLocation(const ScratchFolder& folder, const std::string& settings = {});
void MakeSchema(const ScratchFolder& folder);
// Runs statements over a connection of the test's own to `location`; answers the server's error
// text, empty when they ran. `rows`, when given, receives the last statement's rows, a line each,
// the values between '|'.
std::string ExecuteOn(const std::string& location, const std::string& sql,
                      std::string* rows = nullptr);

Backend PostgresBackend();

}  // namespace driver_cases
