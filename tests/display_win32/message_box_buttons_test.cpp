// Requests for any mix of buttons against the system's fixed sets, and the answers read back.

#include <gtest/gtest.h>

#include "runtime/display/codes.h"
#include "runtime/display/win32/message_box_buttons.h"
#include "runtime/display/win32/win32_system.h"

namespace {

using rt::display::BoxAnswer;
using rt::display::ChooseBoxButtons;

struct Case {
  const char* name;
  std::int32_t buttons;
  std::int32_t defaultButton;
  std::uint32_t style;
};

constexpr std::int32_t kOk = rt::ButtonOk;
constexpr std::int32_t kYes = rt::ButtonYes;
constexpr std::int32_t kNo = rt::ButtonNo;
constexpr std::int32_t kCancel = rt::ButtonCancel;

TEST(MessageBoxButtons, EveryRequestGetsTheNearestSetAndItsDefault) {
  const Case cases[] = {
      {"nothing asked", 0, 0, MB_OK},
      {"OK", kOk, kOk, MB_OK},
      {"OK and Cancel", kOk | kCancel, kCancel, MB_OKCANCEL | MB_DEFBUTTON2},
      {"Yes and No", kYes | kNo, kNo, MB_YESNO | MB_DEFBUTTON2},
      {"Yes, No and Cancel", kYes | kNo | kCancel, kCancel, MB_YESNOCANCEL | MB_DEFBUTTON3},
      {"default not shown", kYes | kNo, kOk, MB_YESNO | MB_DEFBUTTON1},
      {"Yes alone", kYes, kYes, MB_YESNO | MB_DEFBUTTON1},
      {"No alone", kNo, kNo, MB_YESNO | MB_DEFBUTTON2},
      {"Cancel alone", kCancel, kCancel, MB_OKCANCEL | MB_DEFBUTTON2},
      {"Yes and Cancel", kYes | kCancel, kCancel, MB_YESNOCANCEL | MB_DEFBUTTON3},
      {"OK and Yes", kOk | kYes, kYes, MB_OK},
      {"OK, Yes and No", kOk | kYes | kNo, kNo, MB_YESNO | MB_DEFBUTTON2},
      {"all four", kOk | kYes | kNo | kCancel, kOk, MB_YESNOCANCEL},
      {"unknown values only", 8 | 16, 0, MB_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseBoxButtons(c.buttons, c.defaultButton).style, c.style);
  }
}

TEST(MessageBoxButtons, AnswersOnlyTheButtonsTheProgramAskedFor) {
  EXPECT_EQ(BoxAnswer(IDYES, kYes | kNo | kCancel), kYes);
  EXPECT_EQ(BoxAnswer(IDNO, kYes | kNo), kNo);
  EXPECT_EQ(BoxAnswer(IDCANCEL, kOk | kCancel), kCancel);
  EXPECT_EQ(BoxAnswer(IDOK, 0), kOk);  // the box shown for no buttons
  // The set shown for Yes alone also has No: pressing it is no answer the program knows.
  EXPECT_EQ(BoxAnswer(IDNO, kYes), 0);
  EXPECT_EQ(BoxAnswer(0, kOk), 0);  // the box could not be shown
}

}  // namespace
