#pragma once
// Where the books are kept: a SQLite file in the user's data folder.

#include <filesystem>
#include <memory>

#include "runtime/data/file_driver.h"

// The books file's path. Makes the data folder when it is missing; a folder that cannot be made
// shows when the file is opened.
std::filesystem::path BooksFilePath();

// The driver of the books file at `path`.
std::unique_ptr<rt::FileDriver> BooksDriver(const std::filesystem::path& path);
