#pragma once
// Where the books are kept: a SQLite file (by default books.sqlite in the user's data folder) or a
// table on a PostgreSQL server, named by a postgresql:// URI. The program is told which by
// --database=LOCATION, or else by the entry Database of section [Data] in its profile
// kavrin-records.INI. A password is never taken from either (one given there is left out, and
// said so on standard error): libpq's password file (~/.pgpass) or its environment (PGPASSWORD)
// holds it, and a location is shown only without one.

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/data/file_driver.h"

// The default books file's path. Makes the data folder when it is missing; a folder that cannot
// be made shows when the file is opened.
std::filesystem::path BooksFilePath();

// The location the program keeps its books at: `given` (the command line's) when there is one,
// else the profile's, else the default books file.
std::string BooksLocation(const std::string& given);

// The location as messages name it: a server's without its password.
std::string ShownLocation(const std::string& location);

// The driver of the books at `location`; null when this build has no driver for a server.
std::unique_ptr<rt::FileDriver> BooksDriver(const std::string& location);

// The driver of the books on the server `location` names (books_on_server.cpp), or null
// (books_on_no_server.cpp), as the build has the server's driver or not.
std::unique_ptr<rt::FileDriver> ServerBooksDriver(const std::string& location);
bool NamesServer(const std::string& location);
