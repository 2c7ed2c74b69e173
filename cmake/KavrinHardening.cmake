# The hardening a Debian package's programs are built with (dpkg-buildflags with
# hardening=+all): a stack protector, fortified C library calls where the build optimises
# (_FORTIFY_SOURCE needs it), format-string checks, position-independent executables and a
# read-only relocation table resolved at start-up (full RELRO with bind-now). Not for the Windows
# build: its loader knows none of it.
if(WIN32)
  return()
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time
                    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
