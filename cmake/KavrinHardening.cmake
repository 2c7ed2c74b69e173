# The hardening a Debian package's programs are built with (dpkg-buildflags with
# hardening=+all): a stack protector, fortified C library calls where the build optimises
# (_FORTIFY_SOURCE needs it), format-string checks, position-independent executables and a
# read-only relocation table resolved at start-up (full RELRO with bind-now). Source paths in the
# objects are written relative to the tree, so that builds in different folders give the same bytes.
# The Windows build takes only the path mapping: its loader knows none of the rest.
# Of two maps that match, the compiler takes the later: the build folder may be inside the tree.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
                    "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
if(WIN32)
  return()
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time
                    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
