#pragma once
// ICU's collation calls, loaded from its libraries when the first collation is made, so that a
// program that never sorts or finds text does not load ICU at its start.
//
// Each call is named as ICU's headers name it: their macros rename ucol_open to ucol_open_72 (the
// version the build was made against), and both the members below and the names looked up in the
// libraries go through the same macros, so the build's own ICU version is the one asked for.

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uiter.h>
#include <unicode/ustring.h>

#include <optional>
#include <string>

// The calls the collation makes; F(name) for each.
#define KAVRIN_ICU_CALLS(F) \
  F(u_strFromUTF8WithSub)   \
  F(uiter_setUTF8)          \
  F(ucol_open)              \
  F(ucol_close)             \
  F(ucol_setStrength)       \
  F(ucol_strcollUTF8)       \
  F(ucol_nextSortKeyPart)   \
  F(ucol_getLocaleByType)   \
  F(ucol_openElements)      \
  F(ucol_closeElements)     \
  F(ucol_next)              \
  F(ucol_primaryOrder)

namespace rt {

struct IcuLibrary {
#define KAVRIN_ICU_MEMBER(name) decltype(&::name) name = nullptr;
  KAVRIN_ICU_CALLS(KAVRIN_ICU_MEMBER)
#undef KAVRIN_ICU_MEMBER
};

// The build's ICU collation library ("libicui18n.so.72").
extern const char* const kIcuLibrary;

// ICU's calls from the named collation library (and the common library it loads), which stays
// loaded; none, with `*whyNot` saying which library or call is missing, when it cannot be loaded.
std::optional<IcuLibrary> LoadIcu(const char* library, std::string* whyNot);

// The build's ICU, loaded at the first call and kept for the process; nullptr with `*whyNot` set
// when it cannot be loaded.
const IcuLibrary* TheIcu(std::string* whyNot);

}  // namespace rt
