#pragma once
// The "&" marks in control texts: "&x" underlines x, the letter that Alt goes with; "&&" is one
// "&".

#include <string>

namespace rt::display {

// The lower-case letter after the first lone "&", 0 = none.
char MarkedLetter(const std::string& text);
// The text as an FLTK label shows it: FLTK's "@" symbols doubled so that they show as themselves.
std::string LabelOf(const std::string& text);

}  // namespace rt::display
