# Writes OUTPUT, a C++ source whose Wallpaper() answers the bytes of the file INPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n"
  "#include \"app/resources/wallpaper.h\"\n\n"
  "namespace {\nconstexpr std::uint8_t kBytes[${size}] = {\n  ${bytes}\n};\n}  // namespace\n\n"
  "std::span<const std::uint8_t> Wallpaper() { return kBytes; }\n")
