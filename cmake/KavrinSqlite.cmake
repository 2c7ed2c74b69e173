# kavrin::sqlite3: the SQLite library the data driver links.
# Native builds use the system's (Debian's libsqlite3-dev). A cross build for Windows compiles the
# amalgamation (sqlite3.c) that scripts/install-deps builds from Debian's own source package in
# the cache folder; KAVRIN_SQLITE_AMALGAMATION_DIR names another folder that holds sqlite3.c and
# sqlite3.h. The library's KAVRIN_RELEASE property names the SQLite it compiles.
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
# The cache keeps one folder per Debian source version; the newest is the default.
set(KAVRIN_SQLITE_AMALGAMATION_DIR "" CACHE PATH
    "Folder with the SQLite amalgamation (sqlite3.c, sqlite3.h) for the cross build; empty for \
the newest that scripts/install-deps made")
set(amalgamation "${KAVRIN_SQLITE_AMALGAMATION_DIR}")
if(amalgamation STREQUAL "")
  file(GLOB made "${kavrin_cache}/sqlite-amalgamation/*/sqlite3.c")
  list(SORT made COMPARE NATURAL ORDER DESCENDING)
  list(POP_FRONT made newest)
  get_filename_component(amalgamation "${newest}" DIRECTORY)
endif()
if(NOT EXISTS "${amalgamation}/sqlite3.c" OR NOT EXISTS "${amalgamation}/sqlite3.h")
  message(FATAL_ERROR "No SQLite amalgamation in ${kavrin_cache}/sqlite-amalgamation: "
                      "run scripts/install-deps windows, which builds it from Debian's sources")
endif()

# What the Windows programs' notices say they carry: SQLite's own version, and the Debian source
# package's that install-deps built it from.
file(STRINGS "${amalgamation}/sqlite3.h" version_line REGEX "^#define SQLITE_VERSION ")
string(REGEX REPLACE "^#define SQLITE_VERSION +\"([^\"]+)\".*" "\\1" sqlite_version "${version_line}")
set(sqlite_release "SQLite ${sqlite_version}")
if(EXISTS "${amalgamation}/debian-version")
  file(STRINGS "${amalgamation}/debian-version" debian_version LIMIT_COUNT 1)
  string(APPEND sqlite_release " (built from Debian's source package sqlite3 ${debian_version})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${amalgamation}/sqlite3.h")

enable_language(C)
add_library(kavrin_sqlite3 STATIC "${amalgamation}/sqlite3.c")
target_include_directories(kavrin_sqlite3 SYSTEM PUBLIC "${amalgamation}")
# SQLite's own code is not held to the project's warning flags.
target_compile_options(kavrin_sqlite3 PRIVATE -w)
target_compile_definitions(kavrin_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
set_target_properties(kavrin_sqlite3 PROPERTIES KAVRIN_RELEASE "${sqlite_release}")
add_library(kavrin::sqlite3 ALIAS kavrin_sqlite3)
