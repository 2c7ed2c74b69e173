# kavrin_program_resources(TARGET NAME DESCRIPTION): what the program NAME carries of its own.
# - program_icon.h in TARGET's build folder: kIcons, the pixels of the program's icon
#   (packaging/icons/SIZE/NAME.png, decoded by tools/icon-pixels as the program is built), which
#   the program hands to the desktop displays. A Windows program's list is empty: its icon is a
#   resource.
# - On Windows, the resources: the icon (packaging/icons/NAME.ico) as icon 1, version information
#   from the changelog's version, and a manifest asking for version 6 of the common controls and
#   for the system's DPI.
function(kavrin_program_resources target name description)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/program_icon.h)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT WIN32)
    set(pngs)
    foreach(size 16 32 48 64 128)
      list(APPEND pngs ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/${name}.png)
    endforeach()
    # The sanitized build's tool keeps libpng's process-long memory: no leak report ends the build.
    add_custom_command(
      OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:kavrin-icon-pixels> ${header} ${pngs}
      DEPENDS kavrin-icon-pixels ${pngs}
      COMMENT "Embedding the icon of ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${header})
    return()
  endif()

  file(WRITE ${header} "// Generated; do not edit.\n#pragma once\n\n#include <array>\n\n"
       "#include \"runtime/display/display_driver.h\"\n\nnamespace program_icon {\n\n"
       "// A Windows program's icon is its icon resource 1.\n"
       "inline const std::array<rt::display::IconImage, 0> kIcons{};\n\n"
       "}  // namespace program_icon\n")

  set(KAVRIN_PROGRAM ${name})
  set(KAVRIN_DESCRIPTION ${description})
  set(KAVRIN_ICON ${CMAKE_SOURCE_DIR}/packaging/icons/${name}.ico)
  list(JOIN KAVRIN_VERSION_NUMBERS "," KAVRIN_VERSION_COMMAS)
  list(JOIN KAVRIN_VERSION_NUMBERS "." KAVRIN_VERSION_DOTS)
  set(KAVRIN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${KAVRIN_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${KAVRIN_ICON} ${KAVRIN_MANIFEST})
endfunction()
