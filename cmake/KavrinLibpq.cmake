# kavrin::libpq: the PostgreSQL client library the PostgreSQL data driver links.
# Native builds use the system's (Debian's libpq-dev). A cross build for Windows links the static
# libpq that scripts/install-deps builds for MinGW from Debian's own postgresql-15 source package
# in the cache folder; KAVRIN_LIBPQ_MINGW_DIR names another folder that holds its lib/libpq.a and
# include/. The library's KAVRIN_RELEASE property names the libpq it links.
if(TARGET kavrin::libpq)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PostgreSQL REQUIRED)
  add_library(kavrin::libpq ALIAS PostgreSQL::PostgreSQL)
  return()
endif()

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(kavrin_cache "$ENV{XDG_CACHE_HOME}/kavrin")
else()
  set(kavrin_cache "$ENV{HOME}/.cache/kavrin")
endif()
# The cache keeps one folder per Debian source version; the newest is the default.
set(KAVRIN_LIBPQ_MINGW_DIR "" CACHE PATH
    "Folder with libpq for MinGW (lib/libpq.a, include/libpq-fe.h) for the cross build; empty for \
the newest that scripts/install-deps made")
set(libpq_dir "${KAVRIN_LIBPQ_MINGW_DIR}")
if(libpq_dir STREQUAL "")
  file(GLOB made "${kavrin_cache}/libpq-mingw/*/lib/libpq.a")
  list(SORT made COMPARE NATURAL ORDER DESCENDING)
  list(POP_FRONT made newest)
  get_filename_component(libpq_dir "${newest}/../.." ABSOLUTE)
endif()
if(NOT EXISTS "${libpq_dir}/lib/libpq.a" OR NOT EXISTS "${libpq_dir}/include/libpq-fe.h")
  message(FATAL_ERROR "No libpq for MinGW in ${kavrin_cache}/libpq-mingw: "
                      "run scripts/install-deps windows, which builds it from Debian's sources")
endif()

# What the Windows programs' notices say they carry: libpq's own version, and the Debian source
# package's that install-deps built it from.
set(libpq_release "libpq")
if(EXISTS "${libpq_dir}/debian-version")
  file(STRINGS "${libpq_dir}/debian-version" debian_version LIMIT_COUNT 1)
  string(REGEX REPLACE "^([0-9.]+).*" "\\1" libpq_version "${debian_version}")
  set(libpq_release "libpq ${libpq_version} (built from Debian's source package postgresql-15 \
${debian_version})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${libpq_dir}/lib/libpq.a")

add_library(kavrin_libpq STATIC IMPORTED GLOBAL)
set_target_properties(kavrin_libpq PROPERTIES
  IMPORTED_LOCATION "${libpq_dir}/lib/libpq.a"
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${libpq_dir}/include"
  INTERFACE_INCLUDE_DIRECTORIES "${libpq_dir}/include"
  # Sockets, the SSPI login and the folder and user calls libpq makes of Windows.
  INTERFACE_LINK_LIBRARIES "ws2_32;secur32;shell32;advapi32"
  KAVRIN_RELEASE "${libpq_release}")
add_library(kavrin::libpq ALIAS kavrin_libpq)
