# kavrin_program_resources(TARGET NAME DESCRIPTION): what the program NAME carries of its own.
# - program_icon.h in TARGET's build folder: kIconPngs, the program's icon
#   (packaging/icons/SIZE/NAME.png), which the program hands to the desktop display. A Windows
#   program's list is empty: its icon is a resource.
# - On Windows, the resources: the icon (packaging/icons/NAME.ico) as icon 1, version information
#   from the changelog's version, and a manifest asking for version 6 of the common controls and
#   for the system's DPI.
function(kavrin_program_resources target name description)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/program_icon.h)
  set(pngs)
  if(NOT WIN32)
    foreach(size 16 32 48 64 128)
      list(APPEND pngs ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/${name}.png)
    endforeach()
  endif()
  string(REPLACE ";" "|" inputs "${pngs}")
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${inputs} -DOUTPUT=${header}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_icon.cmake
    DEPENDS ${pngs} ${CMAKE_SOURCE_DIR}/cmake/embed_icon.cmake
    COMMENT "Embedding the icon of ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT WIN32)
    return()
  endif()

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
