# cmake -DNM=nm -DPROGRAMS="a;b" -P no_stand_ins.cmake: fails when one of the programs carries a
# test stand-in (the headless display, the in-memory data driver, the fault injector). A program
# whose symbols cannot be read fails too, so that a stripped build cannot pass unseen.
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${NM} -C ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE result
                  ERROR_QUIET)
  if(NOT result EQUAL 0 OR NOT symbols MATCHES "rt::display::UseDisplay")
    message(FATAL_ERROR "${program}: no symbols to read")
  endif()
  foreach(stand_in HeadlessDisplay InMemoryFileDriver FaultyFileDriver)
    if(symbols MATCHES "${stand_in}")
      message(FATAL_ERROR "${program} links the test stand-in ${stand_in}")
    endif()
  endforeach()
endforeach()
