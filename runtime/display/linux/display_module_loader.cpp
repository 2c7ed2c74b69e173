/*
 * Finds the Qt display's shared library, loads it with dlopen and has its factory make the driver.
 * OpenQtModule hands the first existing path from QtModulePlaces to OpenDisplayModule, which
 * compares interface numbers before it sets `loaded`. Failures are written through `whyNot`
 * without a null check, so callers must pass a real string.
 */
#include "runtime/display/linux/display_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/display/display_module.h"

namespace rt::display {
namespace {

constexpr const char* kQtModuleName = "libkavrin-display-qt.so";

std::string Hex(std::uint32_t value) {
  // Eight digits and the terminating null: 0x1a2b becomes "00001a2b".
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

// The folder of the running program, empty where the system does not say.
std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace

ModuleDisplay OpenDisplayModule(const std::string& path, std::string* whyNot) {
  ModuleDisplay opened;
  // RTLD_NOW makes an unresolved symbol fail here, with a reason from dlerror, rather than at a
  // later call into the module.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    *whyNot = dlerror();
    return opened;
  }
  auto factory = reinterpret_cast<DisplayModuleFactory>(dlsym(module, kDisplayModuleFactory));
  if (factory == nullptr) {
    *whyNot = path + " is no display module (it has no " + kDisplayModuleFactory + ")";
    dlclose(module);
    return opened;
  }
  const std::uint32_t built = factory(kDisplayInterface, &opened.driver, whyNot);
  if (built != kDisplayInterface) {
    *whyNot = path + " is a display module of another build (display interface " + Hex(built) +
              ", this program's " + Hex(kDisplayInterface) + ")";
    dlclose(module);
    return opened;
  }
  opened.loaded = true;
  return opened;
}

std::vector<std::string> QtModulePlaces() {
  std::vector<std::string> places;
  const std::string beside = ProgramFolder();
  if (beside.empty()) return places;
  places.push_back(beside + "/" + kQtModuleName);
  // The ".." steps are folded textually, without reading the disk: "/opt/k/bin/../lib" would
  // become "/opt/k/lib".
  const std::filesystem::path installed =
      std::filesystem::path(beside) / KAVRIN_MODULE_FROM_PROGRAM / kQtModuleName;
  places.push_back(installed.lexically_normal().string());
  return places;
}

ModuleDisplay OpenQtModule(std::string* whyNot) {
  const std::vector<std::string> places = QtModulePlaces();
  for (const std::string& place : places) {
    std::error_code error;
    // The first existing file decides: if it fails to load, later places are not tried. With
    // `error` passed, a place that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::exists(place, error)) return OpenDisplayModule(place, whyNot);
  }
  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  *whyNot = "there is no " + std::string(kQtModuleName) + " (looked for " + looked + ")";
  return {};
}

}  // namespace rt::display
