# Read by CPack before it makes the packages: their file times are the changelog's date (unless
# the caller gives SOURCE_DATE_EPOCH itself), so that two builds of one commit give the same bytes.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_KAVRIN_SOURCE_DATE_EPOCH}")
endif()
