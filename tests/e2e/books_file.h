#pragma once
// The records program's books file as another program writes it in the end-to-end tests: one
// that knows the collation its indexes order titles by (the program's, of the same language). The
// sqlite3 tool reads the file but cannot write its indexed columns, since it knows no such
// collation.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace e2e {

// Runs `sql` on the file; a failure says the engine's reason.
::testing::AssertionResult WriteBooksAsAnotherProgram(const std::filesystem::path& file,
                                                      const std::string& sql);

}  // namespace e2e
