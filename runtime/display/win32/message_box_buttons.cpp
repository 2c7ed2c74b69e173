/*
 * Both directions treat a button set as a bit mask: the choice intersects each system set with the
 * buttons asked for, and an answer passes only if its bit was asked for. Both drop unknown bits
 * and read an empty request as OK, so BoxAnswer must be given the same buttons as ChooseBoxButtons
 * was.
 */
#include "runtime/display/win32/message_box_buttons.h"

#include <array>
#include <bit>

#include "runtime/display/codes.h"
#include "runtime/display/win32/win32_system.h"

namespace rt::display {
namespace {

struct ButtonSet {
  std::uint32_t style;
  std::array<std::int32_t, 3> order;  // left to right; 0 = no further button
};
constexpr std::array<ButtonSet, 4> kSets{{
    {MB_OK, {ButtonOk, 0, 0}},
    {MB_OKCANCEL, {ButtonOk, ButtonCancel, 0}},
    {MB_YESNO, {ButtonYes, ButtonNo, 0}},
    {MB_YESNOCANCEL, {ButtonYes, ButtonNo, ButtonCancel}},
}};
constexpr std::array<std::uint32_t, 3> kDefaultStyles{MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
constexpr std::int32_t kAllButtons = ButtonOk | ButtonYes | ButtonNo | ButtonCancel;

std::int32_t Sum(const ButtonSet& set) {
  return set.order[0] | set.order[1] | set.order[2];
}

int Count(std::int32_t buttons) {
  return std::popcount(static_cast<std::uint32_t>(buttons));
}

}  // namespace

SystemBoxButtons ChooseBoxButtons(std::int32_t buttons, std::int32_t defaultButton) {
  std::int32_t asked = buttons & kAllButtons;
  if (asked == 0) asked = ButtonOk;
  const ButtonSet* best = &kSets[0];
  for (const ButtonSet& set : kSets) {
    const int held = Count(Sum(set) & asked);
    const int bestHeld = Count(Sum(*best) & asked);
    const int extra = Count(Sum(set) & ~asked);
    const int bestExtra = Count(Sum(*best) & ~asked);
    // Strict comparisons keep the earlier set on a tie. Yes with Cancel: OK and Cancel holds one,
    // then Yes, No and Cancel wins with two although it adds No.
    if (held > bestHeld || (held == bestHeld && extra < bestExtra)) best = &set;
  }
  std::uint32_t style = best->style | MB_DEFBUTTON1;
  for (std::size_t i = 0; i < best->order.size(); ++i) {
    // A default outside the set leaves the first button as default. Without the test for 0, a
    // default of 0 would match an unused slot and select a button that is not there.
    if (best->order[i] != 0 && best->order[i] == defaultButton) {
      style = best->style | kDefaultStyles[i];
    }
  }
  return {.style = style, .shown = Sum(*best)};
}

std::int32_t BoxAnswer(int systemAnswer, std::int32_t buttons) {
  std::int32_t value = 0;
  switch (systemAnswer) {
    case IDOK:
      value = ButtonOk;
      break;
    case IDYES:
      value = ButtonYes;
      break;
    case IDNO:
      value = ButtonNo;
      break;
    case IDCANCEL:
      value = ButtonCancel;
      break;
    default:
      return 0;
  }
  std::int32_t asked = buttons & kAllButtons;
  if (asked == 0) asked = ButtonOk;
  return (asked & value) != 0 ? value : 0;
}

}  // namespace rt::display
