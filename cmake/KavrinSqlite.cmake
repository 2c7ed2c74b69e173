# kavrin::sqlite3: the SQLite library the data driver links.
# Native builds use the system's (Debian's libsqlite3-dev). A cross build for Windows compiles the
# amalgamation (sqlite3.c) that scripts/install-deps builds from Debian's own source package in
# the cache folder; KAVRIN_SQLITE_AMALGAMATION names the folder that holds sqlite3.c and sqlite3.h.
if(TARGET kavrin::sqlite3)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(SQLite3 REQUIRED)
  add_library(kavrin::sqlite3 ALIAS SQLite::SQLite3)
  return()
endif()

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(kavrin_cache "$ENV{XDG_CACHE_HOME}/kavrin")
else()
  set(kavrin_cache "$ENV{HOME}/.cache/kavrin")
endif()
set(KAVRIN_SQLITE_AMALGAMATION "${kavrin_cache}/sqlite-amalgamation" CACHE PATH
    "Folder with the SQLite amalgamation (sqlite3.c, sqlite3.h) for the cross build")
if(NOT EXISTS "${KAVRIN_SQLITE_AMALGAMATION}/sqlite3.c")
  message(FATAL_ERROR "No SQLite amalgamation in ${KAVRIN_SQLITE_AMALGAMATION}: "
                      "run scripts/install-deps windows, which builds it from Debian's sources")
endif()

enable_language(C)
add_library(kavrin_sqlite3 STATIC "${KAVRIN_SQLITE_AMALGAMATION}/sqlite3.c")
target_include_directories(kavrin_sqlite3 SYSTEM PUBLIC "${KAVRIN_SQLITE_AMALGAMATION}")
# SQLite's own code is not held to the project's warning flags.
target_compile_options(kavrin_sqlite3 PRIVATE -w)
target_compile_definitions(kavrin_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(kavrin::sqlite3 ALIAS kavrin_sqlite3)
