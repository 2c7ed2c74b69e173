// Every control kind of the Win32 display on the real system: what typing, keys, clicks, list
// and tab choices, Alt letters and minimising report. Input arrives as the system would deliver
// it, posted or sent to the control it is for; each step then posts a close request, so that an
// input that never comes fails the step instead of hanging it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/display/platform_display.h"
#include "runtime/display/win32/win32_system.h"

namespace {

using rt::display::Input;
using Kind = Input::Kind;

// Places and sizes are in dialog units, and left and top are counted from the window even when
// parent names a group or tab. A parent of 0 puts the control directly in the window. Flags and
// icons are not taken here; Form sets them afterwards.
rt::ControlDefinition Control(std::int32_t number, std::int32_t type, const char* text,
                              std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::int32_t parent = 0) {
  return {.number = number,
          .type = type,
          .text = text,
          .left = left,
          .top = top,
          .width = width,
          .height = height,
          .parent = parent};
}

// A form with one control of each kind; the numbers say where each one is in the Tab order.
rt::WindowDefinition Form() {
  rt::WindowDefinition form{.module = "test",
                            .label = "form",
                            .caption = "Form",
                            .font = "MS Sans Serif",
                            .fontSize = 8,
                            .width = 300,
                            .height = 220};
  form.controls = {
      Control(1, rt::CtlPrompt, "&Name:", 5, 6, 40, 8),
      Control(2, rt::CtlEntry, "", 50, 4, 80, 12),
      Control(3, rt::CtlEntry, "", 140, 4, 60, 12),  // skip: out of the Tab order
      Control(4, rt::CtlButton, "&Save", 210, 4, 50, 14),
      Control(5, rt::CtlList, "Name\tAge", 5, 24, 130, 60),
      Control(6, rt::CtlGroup, "&Options", 140, 24, 120, 40),
      Control(7, rt::CtlEntry, "", 150, 40, 60, 12, 6),
      Control(8, rt::CtlSheet, "", 5, 90, 200, 70),
      Control(9, rt::CtlTab, "&First", 0, 0, 0, 0, 8),
      Control(10, rt::CtlTab, "S&econd", 0, 0, 0, 0, 8),
      Control(11, rt::CtlEntry, "", 15, 115, 60, 12, 10),  // on the second tab
      Control(12, rt::CtlText, "", 5, 165, 200, 40),
      Control(13, rt::CtlButton, "Too&l", 210, 30, 50, 14),  // skip, as toolbar buttons are
      Control(14, rt::CtlButton, "", 210, 50, 26, 14),
  };
  // The index is one less than the control's number: controls[2] is control 3, controls[12] is 13,
  // controls[1] is 2 and controls[13] is 14. A control inserted earlier in the list shifts these
  // four lines as well as the numbers the tests use.
  form.controls[2].skip = true;
  form.controls[12].skip = true;
  form.controls[1].required = true;
  form.controls[13].icon = "UpArrow";
  return form;
}

// Opens a new display and form for each test, so nothing carries over between tests; the steps
// inside one test do share the form, with its texts, focus and selections.
class Win32ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    display_ = rt::display::OpenPlatformDisplay(&whyNot);
    ASSERT_NE(display_, nullptr) << whyNot;
    handle_ = display_->OpenWindow(Form());
    ASSERT_NE(handle_, 0u);
    window_ = reinterpret_cast<HWND>(handle_);
    display_->SetFocus(handle_, 2);
  }
  // Focus set by the runtime is not reported as an input, so a test that starts typing here sees
  // no Focus entry for control 2.
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp fails, and then there may be no display to
    // call.
    if (display_) display_->CloseWindow(handle_);
  }

  // A control's Win32 id is its number plus 1000. GetDlgItem looks at direct children, so controls
  // in a group or on a tab must be children of the window itself to be found here.
  HWND Of(std::int32_t control) const { return GetDlgItem(window_, 1000 + control); }
  // When nothing has the focus, GetDlgCtrlID gives 0 and the result is -1000, which matches no
  // control.
  std::int32_t Focused() const { return GetDlgCtrlID(GetFocus()) - 1000; }

  // The inputs that `act` gives, up to the first close request (the guard's, or one of its own).
  std::vector<Input> After(const std::function<void()>& act) {
    // Posted messages keep their order, so whatever `act` posts is handled before the close
    // request that follows. Messages it sends are handled at once, and the inputs they cause are
    // collected by the loop below.
    act();
    PostMessageW(window_, WM_CLOSE, 0, 0);
    std::vector<Input> inputs;
    do {
      // The closing input is kept in the result, which is why expected lists end in Kind::Close. A
      // close request leaves the window open, so a test can call this repeatedly. GiveUp also ends
      // the loop, since a window that is gone would never deliver Close.
      inputs.push_back(display_->WaitInput(handle_));
    } while (inputs.back().kind != Kind::Close && inputs.back().kind != Kind::GiveUp);
    return inputs;
  }
  // The default of 1 for `l` is the repeat count of a key message; clicks and mouse messages pass
  // their own value.
  void Post(std::int32_t control, UINT message, WPARAM w, LPARAM l = 1) {
    PostMessageW(Of(control), message, w, l);
  }
  void Type(std::int32_t control, const std::wstring& text) {
    // One message goes out for each UTF-16 unit, so a character outside the basic plane arrives as
    // two WM_CHAR messages, one per surrogate.
    for (wchar_t c : text) Post(control, WM_CHAR, c);
  }
  void Key(std::int32_t control, WPARAM key) {
    Post(control, WM_KEYDOWN, key);
    // The two top bits say that the key was down before and is now being released, as the system
    // sets them for a key up; the low 1 is the repeat count.
    Post(control, WM_KEYUP, key, 0xC0000001);
  }
  // Bit 29 of the last argument says that Alt is held. The target is whatever has the focus when
  // this is called, before messages already posted have been handled.
  void AltLetter(wchar_t letter) { PostMessageW(GetFocus(), WM_SYSCHAR, letter, 0x20000001); }

  std::unique_ptr<rt::display::DisplayDriver> display_;
  std::uintptr_t handle_ = 0;
  HWND window_ = nullptr;
};

// The expected form of an Input. Fields left out stay zero or empty and are still compared, so
// {Kind::Focus, 4} also demands no text, no selection and no key.
struct Seen {
  Kind kind;
  std::int32_t control = 0;
  std::string text = {};
  std::int32_t selection = 0;
  std::int32_t key = 0;
};

void ExpectInputs(const std::vector<Input>& inputs, const std::vector<Seen>& expected) {
  // A wrong count ends this function before the loop could index past the shorter list. It does
  // not end the calling test, which goes on to its next step.
  ASSERT_EQ(inputs.size(), expected.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    EXPECT_EQ(inputs[i].kind, expected[i].kind);
    EXPECT_EQ(inputs[i].control, expected[i].control);
    EXPECT_EQ(inputs[i].text, expected[i].text);
    EXPECT_EQ(inputs[i].selection, expected[i].selection);
    EXPECT_EQ(inputs[i].key, expected[i].key);
  }
}

TEST_F(Win32ControlsTest, TypingIsReportedWhenTheEntryIsLeftAndBeforeAPressOrClose) {
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<Seen> inputs;
    std::int32_t focus;  // afterwards
  };
  // The steps build on one another: the entry's text grows from "Ann" to "Anne", "Anne!" and
  // "Anne!?", and each report carries the whole text, not just the new letters. They cannot be
  // reordered without changing the expected texts.
  const Step steps[] = {
      {"leaving by Tab",
       [&] {
         Type(2, L"Ann");
         Key(2, VK_TAB);
       },
       {{Kind::Type, 2, "Ann"}, {Kind::Focus, 4}, {Kind::Close}},
       4},
      {"Alt with a button's letter while still in the entry",
       [&] {
         // The text has to be reported before the press, so that the program handling the button
         // already knows it. The focus ends on the button, yet no separate Focus input is expected
         // for that move.
         Type(2, L"e");
         AltLetter(L's');
       },
       {{Kind::Type, 2, "Anne"}, {Kind::Press, 4}, {Kind::Close}},
       4},
      {"a click on a skip button, which leaves the focus in the entry",
       [&] {
         Type(2, L"!");
         Post(13, BM_CLICK, 0, 0);
       },
       {{Kind::Type, 2, "Anne!"}, {Kind::Press, 13}, {Kind::Close}},
       2},
      {"the close request", [&] { Type(2, L"?"); }, {{Kind::Type, 2, "Anne!?"}, {Kind::Close}}, 2},
      {"text the runtime set, left unchanged",
       [&] {
         // Text set by the runtime becomes the state that later edits are compared with, so
         // leaving the entry gives a Focus input and no Type.
         display_->SetControlText(handle_, 2, "Bob");
         Key(2, VK_TAB);
       },
       {{Kind::Focus, 4}, {Kind::Close}},
       4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Some steps end on the button, so each one starts by putting the focus back in the entry.
    display_->SetFocus(handle_, 2);
    ExpectInputs(After(step.act), step.inputs);
    EXPECT_EQ(Focused(), step.focus);
  }
}

TEST_F(Win32ControlsTest, AMultiLineTextReportsItsLinesEndingInNewLines) {
  display_->SetControlText(handle_, 12, "one\ntwo");
  wchar_t shown[32] = {};
  GetWindowTextW(Of(12), shown, 32);
  EXPECT_STREQ(shown, L"one\r\ntwo");

  display_->SetFocus(handle_, 12);
  // The control holds "one\r\ntwo", which is 3 + 2 + 3 = 8 units, although the text passed in has
  // only 7 characters.
  SendMessageW(Of(12), EM_SETSEL, 8, 8);  // the caret at the end
  ExpectInputs(After([&] {
                 Type(12, L"\r3");  // Enter comes as a carriage return
                 Key(12, VK_TAB);
               }),
               {{Kind::Type, 12, "one\ntwo\n3"}, {Kind::Focus, 14}, {Kind::Close}});
}

// The limit counts the runtime's UTF-8 bytes, not the control's UTF-16 units: a character that
// would not fit whole is not taken, and a paste is cut at the last character that fits.
TEST_F(Win32ControlsTest, TypingStopsAtTheLimitInBytesAndAPasteIsCutAtACharacter) {
  struct Case {
    const char* name;
    std::int32_t control;
    std::int32_t limit;
    const char* before;  // the text the runtime set, all of it selected when `select` is set
    bool select;
    std::wstring typed;
    std::wstring pasted;
    const char* reported;
  };
  // With a limit of 5, "ab" takes 2 bytes and the surrogate pair would add 4, so the pair stays
  // out and "c" still fits. With a limit of 6, "ab" and two pasted letters of 2 bytes each fill
  // it, and the third is cut. The literal with the surrogates is split because "c" is a hex digit
  // and would otherwise join the escape before it.
  const Case cases[] = {
      {"ASCII stops at the limit", 2, 3, "", false, L"abcd", L"", "abc"},
      {"a two-byte letter across the limit stays out", 2, 5, "", false, L"abcd\u00e9f", L"",
       "abcdf"},
      {"a pair of surrogates is taken whole or not at all", 2, 5, "", false,
       L"ab\xD83D\xDE00"
       L"c",
       L"", "abc"},
      {"typing over the selection frees its bytes", 2, 3, "abc", true, L"\u017e", L"", "\xC5\xBE"},
      {"a paste is cut at the last character that fits", 2, 6, "ab", false, L"",
       L"\u010d\u0107\u017e", "ab\xC4\x8D\xC4\x87"},
      {"a paste that fits is taken whole", 2, 6, "", false, L"", L"\u010dx", "\xC4\x8Dx"},
      {"a new line in a text is one byte", 12, 4, "", false, L"ab\rcd", L"", "ab\nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases reuse the same controls, so the limit, text and focus are all set anew for each one.
    display_->SetTextLimit(handle_, c.control, c.limit);
    display_->SetControlText(handle_, c.control, c.before);
    display_->SetFocus(handle_, c.control);
    const int end = GetWindowTextLengthW(Of(c.control));
    // Equal start and end place the caret after the existing text; starting at 0 selects all of
    // it, so that the typed letter replaces it.
    SendMessageW(Of(c.control), EM_SETSEL, c.select ? 0 : end, end);
    if (!c.pasted.empty()) {
      ASSERT_TRUE(OpenClipboard(window_));
      EmptyClipboard();
      // CF_UNICODETEXT needs its terminating null, hence the added unit: three letters take 8
      // bytes.
      const std::size_t bytes = (c.pasted.size() + 1) * sizeof(wchar_t);
      HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
      std::memcpy(GlobalLock(memory), c.pasted.c_str(), bytes);
      GlobalUnlock(memory);
      SetClipboardData(CF_UNICODETEXT, memory);  // the clipboard owns it from here
      CloseClipboard();
    }
    const std::vector<Input> inputs = After([&] {
      Type(c.control, c.typed);
      if (!c.pasted.empty()) Post(c.control, WM_PASTE, 0, 0);
    });
    ASSERT_FALSE(inputs.empty());
    // Each case changes the text, so a Type input must come before the guard's Close; a limit that
    // wrongly refused everything would show up here as Close.
    EXPECT_EQ(inputs.front().kind, Kind::Type);
    EXPECT_EQ(inputs.front().text, c.reported);
  }
}

TEST_F(Win32ControlsTest, TabOrderFollowsTheControlsLeavingOutSkipAndHiddenOnes) {
  struct Step {
    const char* name;
    bool shift;
    std::int32_t focus;
  };
  // 3 and 13 are skip controls, 11 is on the hidden tab, prompts, groups and tabs take no focus.
  const Step steps[] = {
      {"entry to button", false, 4}, {"to the list", false, 5},    {"into the group", false, 7},
      {"to the sheet", false, 8},    {"to the text", false, 12},   {"past the icon", false, 14},
      {"wraps around", false, 2},    {"Shift+Tab back", true, 14},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // Posted key messages do not alter the thread's key state, so Shift is put there by hand; 0x80
    // is the bit that means held. It is cleared again once the inputs are in, or later steps would
    // also go backwards.
    keys[VK_SHIFT] = step.shift ? 0x80 : 0;
    SetKeyboardState(keys);
    const std::vector<Input> inputs = After([&] { Key(Focused(), VK_TAB); });
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    ExpectInputs(inputs, {{Kind::Focus, step.focus}, {Kind::Close}});
  }
}

TEST_F(Win32ControlsTest, AltLettersPressFocusAndSelect) {
  struct Step {
    const char* name;
    wchar_t letter;
    std::vector<Seen> inputs;
    std::int32_t focus;
  };
  // Each letter goes to the control the previous step left focused. A tab is reported as a choice
  // of its sheet: Alt+E selects control 10, the second tab of sheet 8, and gives control 8 with
  // selection 2, while the focus stays in entry 7.
  const Step steps[] = {
      {"a button is pressed", L's', {{Kind::Press, 4}, {Kind::Close}}, 4},
      {"a prompt focuses the control after it", L'n', {{Kind::Focus, 2}, {Kind::Close}}, 2},
      {"a group focuses the first control inside", L'o', {{Kind::Focus, 7}, {Kind::Close}}, 7},
      {"a tab is selected", L'e', {{Kind::NewSelection, 8, "", 2}, {Kind::Close}}, 7},
      {"the selected tab again is no change", L'e', {{Kind::Close}}, 7},
      {"an unmarked letter does nothing", L'z', {{Kind::Close}}, 7},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ExpectInputs(After([&] { AltLetter(step.letter); }), step.inputs);
    EXPECT_EQ(Focused(), step.focus);
  }
  EXPECT_TRUE(IsWindowVisible(Of(11)));  // the second tab's entry
}

TEST_F(Win32ControlsTest, TheSheetShowsTheSelectedTabsControlsAndReportsTheUsersChoice) {
  EXPECT_FALSE(IsWindowVisible(Of(11)));
  // The user's click: the tab control selects the tab and tells its window.
  ExpectInputs(After([&] {
                 // TCM_SETCURSEL does not notify the parent by itself, so the test sends
                 // TCN_SELCHANGE as a click would cause. The tab control counts from 0 and the
                 // runtime from 1: index 1 is reported as selection 2.
                 SendMessageW(Of(8), TCM_SETCURSEL, 1, 0);
                 NMHDR header{.hwndFrom = Of(8), .idFrom = 1008, .code = TCN_SELCHANGE};
                 SendMessageW(window_, WM_NOTIFY, 1008, reinterpret_cast<LPARAM>(&header));
               }),
               {{Kind::NewSelection, 8, "", 2}, {Kind::Close}});
  EXPECT_TRUE(IsWindowVisible(Of(11)));

  // The runtime's choice is shown and not reported back.
  ExpectInputs(After([&] { display_->SetSelection(handle_, 8, 1); }), {{Kind::Close}});
  EXPECT_EQ(SendMessageW(Of(8), TCM_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(Of(11)));
}

TEST_F(Win32ControlsTest, AListShowsRowsInColumnsAndReportsTheUsersRow) {
  HWND list = Of(5);
  // Tabs in a row's text separate its columns, as they do in the heading "Name\tAge", which gives
  // the two header items checked below.
  display_->SetListRows(handle_, 5, 3, rt::display::HeldRows({"Ann\t31", "Bob\t40", "Cid\t25"}));
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER, 0);
  wchar_t cell[16] = {};
  LVITEMW item{.iSubItem = 1, .pszText = cell, .cchTextMax = 16};
  // Row index 1 and subitem 1 both count from 0, so this reads the second column of "Bob\t40".
  SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(cell, L"40");

  ExpectInputs(After([&] { display_->SetSelection(handle_, 5, 1); }), {{Kind::Close}});
  display_->SetFocus(handle_, 5);
  // The runtime's choice of row 1 above is the starting point, so Down leads to row 2.
  ExpectInputs(After([&] { Key(5, VK_DOWN); }), {{Kind::NewSelection, 5, "", 2}, {Kind::Close}});
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);

  // Without headings there is no heading bar.
  display_->SetControlText(handle_, 5, "");
  EXPECT_NE(GetWindowLongPtrW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER, 0);
}

// The list's keys as the system's list view answers them: the page keys, Home and End move the
// selection; letters typed choose the next row that starts with them; Delete, and Enter and Escape
// that the dialog manager turns into IDOK and IDCANCEL, are keys of the list, as is a double-click.
TEST_F(Win32ControlsTest, TheListsKeysChooseRowsAndReachTheProgram) {
  HWND list = Of(5);
  std::vector<std::string> rows = {"Ann\t31", "Bob\t40", "Ωmega\t25", "cid\t9"};
  for (int i = 5; i <= 40; ++i) rows.push_back("Row " + std::to_string(i) + "\t" + "1");
  display_->SetListRows(handle_, 5, static_cast<std::int32_t>(rows.size()),
                        rt::display::HeldRows(rows));
  display_->SetFocus(handle_, 5);
  display_->SetSelection(handle_, 5, 1);
  UpdateWindow(list);
  const auto perPage = static_cast<std::int32_t>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 1);
  RECT second{.left = LVIR_BOUNDS};
  SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  const LPARAM onSecond = MAKELPARAM(second.left + 4, (second.top + second.bottom) / 2);
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<Seen> seen;  // before the guard's close
  };
  const Step steps[] = {
      // From the top row, the last row of the page; from there, a page further.
      {"Page Down", [&] { Key(5, VK_NEXT); }, {{Kind::NewSelection, 5, "", perPage}}},
      {"Page Down again", [&] { Key(5, VK_NEXT); }, {{Kind::NewSelection, 5, "", 2 * perPage - 1}}},
      {"Page Up", [&] { Key(5, VK_PRIOR); }, {{Kind::NewSelection, 5, "", perPage}}},
      {"End", [&] { Key(5, VK_END); }, {{Kind::NewSelection, 5, "", 40}}},
      {"Home", [&] { Key(5, VK_HOME); }, {{Kind::NewSelection, 5, "", 1}}},
      {"a letter, either case", [&] { Type(5, L"C"); }, {{Kind::NewSelection, 5, "", 4}}},
      // A letter typed soon after another one adds to it (the list view's incremental search):
      // this one comes after the list view's delay, a new search.
      {"a small Greek letter finds its capital",
       [&] {
         Sleep(1000);
         Type(5, L"\u03c9");
       },
       {{Kind::NewSelection, 5, "", 3}}},
      {"Delete", [&] { Key(5, VK_DELETE); }, {{Kind::Key, 5, "", 0, 46}}},
      {"Enter", [&] { Key(5, VK_RETURN); }, {{Kind::Key, 5, "", 0, 13}}},
      {"Escape", [&] { Key(5, VK_ESCAPE); }, {{Kind::Key, 5, "", 0, 27}}},
      {"a double-click",
       [&] {
         Post(5, WM_LBUTTONDOWN, MK_LBUTTON, onSecond);
         Post(5, WM_LBUTTONUP, 0, onSecond);
         Post(5, WM_LBUTTONDBLCLK, MK_LBUTTON, onSecond);
         Post(5, WM_LBUTTONUP, 0, onSecond);
       },
       {{Kind::NewSelection, 5, "", 2}, {Kind::Key, 5, "", 0, 257}}},
      // The list view leaves spaces out of the letters it gathers: "row 1" asks for "row1", which
      // no row starts with; the selection stays on the row "r" chose.
      {"letters typed in quick succession, a space among them",
       [&] {
         Sleep(1000);
         Type(5, L"row 1");
       },
       {{Kind::NewSelection, 5, "", 5}}},
      {"one letter typed again goes on to the next row with it",
       [&] {
         Sleep(1000);
         Type(5, L"rr");
       },
       {{Kind::NewSelection, 5, "", 6}, {Kind::NewSelection, 5, "", 7}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::vector<Seen> expected = step.seen;
    expected.push_back({Kind::Close});
    // The window may lose and regain the system's focus while a step waits out the list view's
    // delay (other programs' windows open on the same screen): no part of what a key does.
    std::vector<Input> inputs = After(step.act);
    std::erase_if(inputs, [](const Input& input) {
      return input.kind == Kind::FocusLost || input.kind == Kind::FocusGained;
    });
    ExpectInputs(inputs, expected);
  }
}

// The pixels of row `item`'s first cell as the list paints itself, without the row's frame.
std::vector<COLORREF> FirstCell(HWND list, int item) {
  RECT client{};
  GetClientRect(list, &client);
  HDC screen = GetDC(list);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ before = SelectObject(dc, bitmap);
  SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  RECT cell{.left = LVIR_BOUNDS};
  SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&cell));
  const int right = cell.left + static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  std::vector<COLORREF> pixels;
  for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
    for (int x = cell.left + 1; x < right - 1; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(list, screen);
  return pixels;
}

// A character the list's font lacks ("MS Sans Serif" has no "č") is drawn from a font that has it,
// as the system's edit controls draw it: not as the font's bar, which a character no font has
// (U+FFFE) shows.
TEST_F(Win32ControlsTest, AListDrawsACharacterItsFontLacksFromAFontThatHasIt) {
  HWND list = Of(5);
  display_->SetListRows(handle_, 5, 3, rt::display::HeldRows({"\u010d", "\uFFFE", " "}));
  UpdateWindow(list);
  const auto fallen = FirstCell(list, 0);
  const auto bar = FirstCell(list, 1);
  const auto blank = FirstCell(list, 2);
  ASSERT_FALSE(fallen.empty());
  EXPECT_NE(bar, blank) << "the character no font has drew nothing";
  EXPECT_NE(fallen, blank) << "\"\u010d\" drew nothing";
  EXPECT_NE(fallen, bar) << "\"\u010d\" drew the font's bar";
}

TEST_F(Win32ControlsTest, AListOfAMillionRowsAsksOnlyForTheRowsItPaints) {
  constexpr std::int32_t kCount = 1'000'000;
  HWND list = Of(5);
  std::set<std::int32_t> asked;
  // Rows are asked for by number, counting from 1, when the list needs their text rather than when
  // the count is set. The set records which ones were asked for.
  display_->SetListRows(handle_, 5, kCount, [&asked](std::int32_t row) {
    asked.insert(row);
    return "Row " + std::to_string(row) + "\t" + std::to_string(row % 100);
  });
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kCount);
  // Paints at once, so that the top rows are requested before End scrolls them out of view.
  UpdateWindow(list);
  display_->SetFocus(handle_, 5);
  display_->SetSelection(handle_, 5, 1);
  ExpectInputs(After([&] { Key(5, VK_END); }),
               {{Kind::NewSelection, 5, "", kCount}, {Kind::Close}});
  UpdateWindow(list);
  wchar_t cell[16] = {};
  LVITEMW item{.iSubItem = 0, .pszText = cell, .cchTextMax = 16};
  // Index 999,999 is the runtime's row 1,000,000.
  SendMessageW(list, LVM_GETITEMTEXTW, kCount - 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(cell, L"Row 1000000");

  // Only the first screenful and the last one were asked for (the list shows a few rows).
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(*asked.begin(), 1);
  for (const std::int32_t row : asked) {
    // This allows rows 1 to 20 and 999,981 to 1,000,000; loading everything, or walking through
    // the rows on the way to End, would fail it.
    EXPECT_TRUE(row <= 20 || row > kCount - 20) << "row " << row << " was asked for";
  }
}

TEST_F(Win32ControlsTest, FunctionKeysAndTheRightButtonAreKeysOfTheControl) {
  ExpectInputs(After([&] {
                 // The reported key is the virtual-key code: 116 for F5 and 121 for F10. F10 comes
                 // as a system key message even without Alt, so both message kinds have to be
                 // handled.
                 Post(2, WM_KEYDOWN, VK_F5);
                 Post(2, WM_SYSKEYDOWN, VK_F10);
               }),
               {{Kind::Key, 2, "", 0, 116}, {Kind::Key, 2, "", 0, 121}, {Kind::Close}});
  // The right button focuses the control it is in: the key is the focused control's.
  ExpectInputs(
      After([&] {
        Post(7, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        Post(7, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
      }),
      {{Kind::Focus, 7}, {Kind::Key, 7, "", 0, 2}, {Kind::Key, 7, "", 0, 130}, {Kind::Close}});
}

TEST_F(Win32ControlsTest, MinimisingHidesTheWindowAndRestoringShowsIt) {
  // Minimising must give Hidden alone, with no Resize beside it, and a close request must still
  // get through while the window is minimised. The next line restores the window this one
  // minimised.
  ExpectInputs(After([&] { ShowWindow(window_, SW_MINIMIZE); }), {{Kind::Hidden}, {Kind::Close}});
  ExpectInputs(After([&] { ShowWindow(window_, SW_RESTORE); }), {{Kind::Shown}, {Kind::Close}});
}

TEST_F(Win32ControlsTest, ControlsAreLaidOutWindowRelativeAndRequiredEntriesAreMarked) {
  HWND sample = Of(2);
  // The font is read back from the control, so the expected places hold whichever font the display
  // chose.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(sample, WM_GETFONT, 0, 0));
  HDC dc = GetDC(sample);
  const HGDIOBJ before = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, before);
  // This is the average letter width, rounded: 52 letters measuring 338 pixels give 338 / 26 = 13,
  // then 14 / 2 = 7. Four horizontal units span that width and eight vertical ones the font's
  // height, so at a width of 6 a left of 150 becomes 225 pixels.
  const int unitX = (letters.cx / 26 + 1) / 2;

  // Entry 7 stands in group 6: its place is still counted from the window.
  RECT place{};
  GetWindowRect(Of(7), &place);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, MulDiv(150, unitX, 4));
  EXPECT_EQ(place.top, MulDiv(40, metrics.tmHeight, 8));

  // The required entry is tinted; the others keep the system's colours.
  SendMessageW(window_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(Of(3)));
  // The window answers WM_CTLCOLOREDIT by setting colours in the device context it is given, so
  // they can be read back from `dc`. Entry 3, which is not required, supplies the colour to
  // compare with.
  const COLORREF plain = GetBkColor(dc);
  SendMessageW(window_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(Of(2)));
  EXPECT_NE(GetBkColor(dc), plain);
  ReleaseDC(sample, dc);

  // The arrow button shows a drawn arrow.
  EXPECT_NE(SendMessageW(Of(14), BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

// As the runtime does for a nested window's loop: the inner window takes input while it waits,
// and the outer one again before the inner one goes.
TEST_F(Win32ControlsTest, OnlyTheWindowNamedToTakeInputIsEnabled) {
  const std::uintptr_t inner = display_->OpenWindow(Form());
  ASSERT_NE(inner, 0u);
  EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(inner), GW_OWNER), window_);
  display_->SetInputWindow(inner);
  PostMessageW(reinterpret_cast<HWND>(inner), WM_CLOSE, 0, 0);
  EXPECT_EQ(display_->WaitInput(inner).kind, Kind::Close);
  EXPECT_FALSE(IsWindowEnabled(window_));
  EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(inner)));
  display_->SetInputWindow(handle_);
  EXPECT_TRUE(IsWindowEnabled(window_));
  EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(inner)));
  display_->CloseWindow(inner);
}

}  // namespace
