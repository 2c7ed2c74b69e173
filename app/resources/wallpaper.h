#pragma once
// The main window's wallpaper: the bytes of app/resources/wallpaper.bmp, embedded by the build.

#include <cstdint>
#include <span>

std::span<const std::uint8_t> Wallpaper();
