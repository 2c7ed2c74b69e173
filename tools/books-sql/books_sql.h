#pragma once
// SQL on a kavrin-records books file as the program runs it: with the collation its indexes order
// titles by, which the sqlite3 tool does not know (it reads such a file but cannot write its
// indexed columns). For scripts and tests that fill a file as another program would.

#include <string>

namespace books_sql {

// Runs `sql` on the file; empty when done, else the engine's reason.
std::string Run(const std::string& file, const std::string& sql);

}  // namespace books_sql
