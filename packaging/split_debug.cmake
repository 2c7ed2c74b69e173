# kavrin_split_debug(OBJCOPY PROGRAM DEBUG_FILE INSTALLED): run at install time. The installed
# copy of PROGRAM goes without its debug information, which is kept in DEBUG_FILE; a debug link
# in the copy names that file, so a debugger given both finds the symbols.
function(kavrin_split_debug objcopy program debug_file installed)
  get_filename_component(debug_folder "${debug_file}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_folder}")
  foreach(step "--only-keep-debug;${program};${debug_file}"
               "--strip-unneeded;--add-gnu-debuglink=${debug_file};${installed}")
    execute_process(COMMAND "${objcopy}" ${step} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "objcopy ${step} failed: ${status}")
    endif()
  endforeach()
  message(STATUS "Debug information of ${installed}: ${debug_file}")
endfunction()
