// Writes a C++ header whose program_icon::kIcons hold the pixels of the PNG files named, in their
// order (smallest first), four bytes a pixel (red, green, blue, alpha), row by row.
// Usage: kavrin-icon-pixels OUTPUT PNG...   Ends with 1, saying why, when a file does not decode.

#include <png.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

bool Decode(const char* path, Pixels& pixels, std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) {
    why = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) == 0) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: kavrin-icon-pixels OUTPUT PNG...\n";
    return 2;
  }
  std::ostringstream arrays;
  std::ostringstream list;
  for (int i = 2; i < argc; ++i) {
    Pixels pixels;
    std::string why;
    if (!Decode(argv[i], pixels, why)) {
      std::cerr << "kavrin-icon-pixels: " << argv[i] << ": " << why << '\n';
      return 1;
    }
    const int index = i - 2;
    arrays << "// " << pixels.width << " by " << pixels.height << " pixels\n"
           << "inline constexpr std::uint8_t kIcon" << index << "[] = {";
    for (std::size_t at = 0; at < pixels.rgba.size(); ++at) {
      arrays << (at % 16 == 0 ? "\n    " : " ") << static_cast<int>(pixels.rgba[at]) << ',';
    }
    arrays << "\n};\n";
    list << (index > 0 ? ", " : "") << "{" << pixels.width << ", " << pixels.height << ", kIcon"
         << index << "}";
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Generated from the program's icon files; do not edit.\n#pragma once\n\n"
      << "#include <array>\n#include <cstdint>\n\n#include \"runtime/display/display_driver.h\"\n\n"
      << "namespace program_icon {\n\n"
      << arrays.str() << "\n// The program's icon, smallest first, for the desktop displays.\n"
      << "inline const std::array<rt::display::IconImage, " << argc - 2 << "> kIcons{{"
      << list.str() << "}};\n\n}  // namespace program_icon\n";
  out.close();
  if (!out) {
    std::cerr << "kavrin-icon-pixels: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
