# The fingerprint of the interface between the program and a display built as a module
# (runtime/display/display_module.h): a hash of the headers both sides are compiled from, so that
# a module of another build is refused. Reconfigured whenever one of them changes.
file(GLOB kavrin_interface_headers CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/runtime/core/*.h
  ${CMAKE_SOURCE_DIR}/runtime/display/*.h
  ${CMAKE_SOURCE_DIR}/runtime/display/x11/*.h)
list(SORT kavrin_interface_headers)
set(kavrin_interface_text)
foreach(header IN LISTS kavrin_interface_headers)
  file(READ ${header} text)
  string(APPEND kavrin_interface_text "${text}")
endforeach()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${kavrin_interface_headers})
string(SHA256 kavrin_interface_hash "${kavrin_interface_text}")
string(SUBSTRING ${kavrin_interface_hash} 0 8 kavrin_interface_hash)
set(KAVRIN_DISPLAY_INTERFACE 0x${kavrin_interface_hash})
