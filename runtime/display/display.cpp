#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "runtime/core/text_cut.h"
#include "runtime/display/display_driver.h"

namespace rt::display {
namespace {

std::unique_ptr<DisplayDriver>& Current() {
  static std::unique_ptr<DisplayDriver> driver;
  return driver;
}

}  // namespace

std::string_view FitTyped(std::string_view text, std::int32_t room) {
  // A negative room would turn into a huge size in the cast.
  return CutText(text, static_cast<std::size_t>(std::max(room, 0)));
}

RowText HeldRows(std::vector<std::string> rows) {
  auto held = std::make_shared<const std::vector<std::string>>(std::move(rows));
  return [held](std::int32_t row) {
    // Rows count from 1; row 0 wraps to the largest index, fails the bound check and gives an
    // empty text.
    const auto index = static_cast<std::size_t>(row) - 1;
    return index < held->size() ? (*held)[index] : std::string();
  };
}

void UseDisplay(std::unique_ptr<DisplayDriver> driver) {
  // Destroys the previous driver, so references from Display end here.
  Current() = std::move(driver);
}

bool HasDisplay() {
  return Current() != nullptr;
}

DisplayDriver& Display() {
  // The program shell ends a program that chose none before any window call; code that gets here
  // without one is at fault, and stops rather than drawing nowhere.
  if (!Current()) {
    std::cerr << "kavrin: no display\n";
    std::abort();
  }
  return *Current();
}

}  // namespace rt::display
