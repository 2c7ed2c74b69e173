// Preloaded into a program (LD_PRELOAD), makes GTK's libraries fail to load, as on a machine
// without GTK: the toolkits that load GTK when they find it (FLTK's native file chooser) then show
// their own dialogs. Every other library loads as usual.

#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strstr(file, "libgtk") != nullptr) return nullptr;
  return next(file, mode);
}
