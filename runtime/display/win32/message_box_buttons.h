#pragma once
// How a message box request maps onto the system's message boxes, which offer fixed button sets.
//
// The sets are OK; OK and Cancel; Yes and No; Yes, No and Cancel. A request for another mix gets
// the set that holds most of its buttons and, of those, the one with fewest buttons it did not
// ask for (Yes alone: Yes and No; Cancel alone: OK and Cancel; OK with Yes: OK). No button at all
// is OK, so that a box can always be answered. A pressed button the request did not name answers
// 0, as a box closed without a button does.

#include <cstdint>

namespace rt::display {

struct SystemBoxButtons {
  std::uint32_t style = 0;  // MB_OK, MB_OKCANCEL, MB_YESNO or MB_YESNOCANCEL, and MB_DEFBUTTONn
  std::int32_t shown = 0;   // the runtime's values of the buttons shown, summed
};

SystemBoxButtons ChooseBoxButtons(std::int32_t buttons, std::int32_t defaultButton);

// The runtime's value for the system's answer (IDOK, IDYES, ...) to a box asked for `buttons`.
std::int32_t BoxAnswer(int systemAnswer, std::int32_t buttons);

}  // namespace rt::display
