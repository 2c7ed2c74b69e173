# The version and date of the changelog's latest entry (packaging/changelog): its first line
# "kavrin (VERSION) ..." and its trailer line " -- NAME <ADDRESS>  DATE". Sets KAVRIN_VERSION,
# KAVRIN_VERSION_NUMBERS (MAJOR;MINOR;PATCH, as Windows' version resources count) and
# KAVRIN_SOURCE_DATE_EPOCH (the date in seconds, the packages' file times).
set(changelog ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} entries)
list(GET entries 0 latest)
if(NOT latest MATCHES "^kavrin \\((([0-9]+)\\.([0-9]+)(\\.([0-9]+))?[^)]*)\\)")
  message(FATAL_ERROR "packaging/changelog does not start with \"kavrin (VERSION)\"")
endif()
set(KAVRIN_VERSION ${CMAKE_MATCH_1})
set(patch 0)
if(NOT CMAKE_MATCH_5 STREQUAL "")
  set(patch ${CMAKE_MATCH_5})
endif()
set(KAVRIN_VERSION_NUMBERS ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${patch})

list(FILTER entries INCLUDE REGEX "^ -- .*>  ")
list(GET entries 0 trailer)
string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
execute_process(COMMAND date --utc --date "${changelog_date}" +%s
                OUTPUT_VARIABLE KAVRIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "packaging/changelog: cannot read the date \"${changelog_date}\"")
endif()
