# kavrin_debug_by_build_id(OBJCOPY READELF PROGRAM DEBUG_ROOT): run at install time. Keeps
# PROGRAM's debug information, compressed, in DEBUG_ROOT/.build-id/NN/REST.debug, named by the
# program's build id as debuggers look it up, and readable but not executable as a debug file is.
function(kavrin_debug_by_build_id objcopy readelf program debug_root)
  execute_process(COMMAND "${readelf}" --notes "${program}" OUTPUT_VARIABLE notes
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build id")
  endif()
  set(debug_file "${debug_root}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  get_filename_component(debug_folder "${debug_file}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_folder}")
  execute_process(COMMAND "${objcopy}" --only-keep-debug --compress-debug-sections "${program}"
                          "${debug_file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy --only-keep-debug ${program} failed: ${status}")
  endif()
  file(CHMOD "${debug_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  message(STATUS "Debug information of ${program}: ${debug_file}")
endfunction()
