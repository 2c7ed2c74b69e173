# Builds of one commit give the same bytes wherever they run: source paths in the objects are
# written relative to the tree, and the Windows linker writes no link time into the programs.
# Of two maps that match, the compiler takes the later: the build folder may be inside the tree.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
                    "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
