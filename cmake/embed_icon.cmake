# Writes OUTPUT, a C++ header whose kIconPngs hold the bytes of the PNG files INPUTS (separated
# by "|"; none is an empty list).
string(REPLACE "|" ";" inputs "${INPUTS}")
set(arrays "")
set(names "")
set(index 0)
foreach(input IN LISTS inputs)
  file(READ ${input} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  get_filename_component(size_folder ${input} DIRECTORY)
  get_filename_component(size ${size_folder} NAME)
  string(APPEND arrays "// ${size} by ${size} pixels\ninline constexpr std::uint8_t kIcon${index}[] = {\n    ${bytes}\n};\n")
  list(APPEND names kIcon${index})
  math(EXPR index "${index} + 1")
endforeach()
list(JOIN names ", " list)
file(WRITE ${OUTPUT} "// Generated from the program's icon files; do not edit.\n#pragma once\n\n"
  "#include <array>\n#include <cstdint>\n#include <span>\n\nnamespace program_icon {\n\n"
  "${arrays}\n"
  "// The program's icon as PNG files, smallest first, for the desktop display.\n"
  "inline constexpr std::array<std::span<const std::uint8_t>, ${index}> kIconPngs{${list}};\n\n"
  "}  // namespace program_icon\n")
