#include "runtime/core/collation_icu_library.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

namespace rt {
namespace {

// A macro's expansion as text: ucol_open as "ucol_open_72".
#define KAVRIN_ICU_TEXT(name) #name
#define KAVRIN_ICU_NAME(name) KAVRIN_ICU_TEXT(name)

std::string LastLoadError() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

template <typename Call>
bool Find(void* library, const char* name, Call* call, std::string* whyNot) {
  void* found = dlsym(library, name);
  if (found == nullptr) {
    *whyNot = LastLoadError();
    return false;
  }
  *call = reinterpret_cast<Call>(found);
  return true;
}

}  // namespace

const char* const kIcuLibrary = "libicui18n.so." U_ICU_VERSION_SHORT;

std::optional<IcuLibrary> LoadIcu(const char* library, std::string* whyNot) {
  // Never closed: collators made from it live as long as the process. Its own dependency, ICU's
  // common library, comes with it and answers the text calls.
  void* icuLibrary = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (icuLibrary == nullptr) {
    *whyNot = LastLoadError();
    return std::nullopt;
  }
  IcuLibrary icu;
#define KAVRIN_ICU_FIND(name) \
  if (!Find(icuLibrary, KAVRIN_ICU_NAME(name), &icu.name, whyNot)) return std::nullopt;
  KAVRIN_ICU_CALLS(KAVRIN_ICU_FIND)
#undef KAVRIN_ICU_FIND
  return icu;
}

const IcuLibrary* TheIcu(std::string* whyNot) {
  static std::string failure;
  static const std::optional<IcuLibrary> icu = LoadIcu(kIcuLibrary, &failure);
  if (!icu) *whyNot = failure;
  return icu ? &*icu : nullptr;
}

}  // namespace rt
