#pragma once
// Control texts as the desktop shows them; their "&" marks are read by MarkedLetter.

#include <string>

#include "runtime/display/marked_letter.h"

namespace rt::display {

// The text as an FLTK label shows it: FLTK's "@" symbols doubled so that they show as themselves.
std::string LabelOf(const std::string& text);

}  // namespace rt::display
