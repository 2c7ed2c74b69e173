// The Win32 display's windows on the real system: layout, outline, and what keys, clicks, close
// requests and resizes report. Keys are posted to the focused control, as the system delivers
// them; every step posts a close request after its own messages, so that an input that never
// comes fails the step instead of hanging it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/display/platform_display.h"
#include "runtime/display/win32/win32_display.h"
#include "runtime/display/win32/win32_system.h"

namespace {

using rt::display::Input;

rt::WindowDefinition TwoButtons() {
  return {.module = "test",
          .label = "two",
          .caption = "Two buttons",
          .font = "MS Sans Serif",
          .fontSize = 8,
          .width = 160,
          .height = 80,
          .controls = {
              {.number = 1, .text = "&One", .left = 10, .top = 10, .width = 45, .height = 14},
              {.number = 2, .text = "&Two", .left = 10, .top = 30, .width = 45, .height = 14}}};
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    display_ = rt::display::OpenPlatformDisplay(&whyNot);
    ASSERT_NE(display_, nullptr) << whyNot;
    handle_ = display_->OpenWindow(TwoButtons());
    ASSERT_NE(handle_, 0u);
    window_ = reinterpret_cast<HWND>(handle_);
    display_->SetFocus(handle_, 1);
  }
  void TearDown() override {
    if (display_) display_->CloseWindow(handle_);
  }

  // The input that the messages posted to the focused control give, before the guard's close.
  Input After(std::initializer_list<MSG> messages) {
    HWND focus = GetFocus();
    for (const MSG& m : messages) PostMessageW(focus, m.message, m.wParam, m.lParam);
    PostMessageW(window_, WM_CLOSE, 0, 0);
    Input input = display_->WaitInput(handle_);
    if (input.kind != Input::Kind::Close) DrainUntilClose();
    return input;
  }
  void DrainUntilClose() {
    while (display_->WaitInput(handle_).kind != Input::Kind::Close) {
    }
  }
  std::int32_t FocusedButton() const { return GetDlgCtrlID(GetFocus()); }

  std::unique_ptr<rt::display::DisplayDriver> display_;
  std::uintptr_t handle_ = 0;
  HWND window_ = nullptr;
};

MSG Key(UINT message, WPARAM key, LPARAM flags = 1) {
  return {.message = message, .wParam = key, .lParam = flags};
}

TEST_F(Win32WindowTest, TheOutlineIsTheWindowRectangleWithFrameAndCaption) {
  RECT outer{};
  RECT client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  const rt::display::Size outline = display_->OutlineSize(handle_);
  EXPECT_EQ(outline, (rt::display::Size{outer.right - outer.left, outer.bottom - outer.top}));
  EXPECT_GT(outline.width, client.right);
  EXPECT_GT(outline.height, client.bottom + GetSystemMetrics(SM_CYCAPTION) - 1);
  wchar_t caption[32] = {};
  GetWindowTextW(window_, caption, 32);
  EXPECT_STREQ(caption, L"Two buttons");
  EXPECT_NE(GetWindowLongPtrW(window_, GWL_STYLE) & WS_THICKFRAME, 0);
}

// The font itself is "MS Sans Serif" where the system lists it and the system's message font
// otherwise; either way the layout follows the font the buttons show.
TEST_F(Win32WindowTest, ButtonsAreLaidOutInDialogUnitsOfTheWindowsFont) {
  HWND second = GetNextDlgTabItem(window_, GetFocus(), FALSE);
  ASSERT_NE(second, nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(second, WM_GETFONT, 0, 0));
  HDC dc = GetDC(second);
  const HGDIOBJ before = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, before);
  ReleaseDC(second, dc);

  const int unitX = (letters.cx / 26 + 1) / 2;
  RECT place{};
  GetWindowRect(second, &place);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, MulDiv(10, unitX, 4));
  EXPECT_EQ(place.top, MulDiv(30, metrics.tmHeight, 8));
  EXPECT_EQ(place.right - place.left, MulDiv(45, unitX, 4));
  EXPECT_EQ(place.bottom - place.top, MulDiv(14, metrics.tmHeight, 8));
}

TEST_F(Win32WindowTest, KeysMoveTheFocusAndPressTheButtons) {
  struct Step {
    const char* name;
    std::initializer_list<MSG> keys;
    Input::Kind kind;
    std::int32_t control;
    std::int32_t key = 0;
  };
  const Step steps[] = {
      {"Tab", {Key(WM_KEYDOWN, VK_TAB)}, Input::Kind::Focus, 2},
      {"Space",
       {Key(WM_KEYDOWN, VK_SPACE), Key(WM_KEYUP, VK_SPACE, 0xC0000001)},
       Input::Kind::Press,
       2},
      {"Tab wraps", {Key(WM_KEYDOWN, VK_TAB)}, Input::Kind::Focus, 1},
      {"Enter", {Key(WM_KEYDOWN, VK_RETURN)}, Input::Kind::Press, 1},
      {"Alt+T", {Key(WM_SYSCHAR, 't', 0x20000001)}, Input::Kind::Press, 2},
      {"Escape is a key, no close", {Key(WM_KEYDOWN, VK_ESCAPE)}, Input::Kind::Key, 2, 27},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const Input input = After(step.keys);
    EXPECT_EQ(input.kind, step.kind);
    EXPECT_EQ(input.control, step.control);
    EXPECT_EQ(input.key, step.key);
  }
  EXPECT_EQ(FocusedButton(), 1000 + 2);  // Alt+T pressed "Two" and focused it
}

TEST_F(Win32WindowTest, TheFocusedButtonIsTheDefaultOne) {
  HWND first = GetFocus();
  After({Key(WM_KEYDOWN, VK_TAB)});
  HWND second = GetFocus();
  ASSERT_NE(first, second);
  EXPECT_EQ(GetWindowLongPtrW(second, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongPtrW(first, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(Win32WindowTest, AResizeReportsTheNewOutline) {
  SetWindowPos(window_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  const Input input = display_->WaitInput(handle_);
  EXPECT_EQ(input.kind, Input::Kind::Resize);
  EXPECT_EQ(input.size, (rt::display::Size{500, 300}));
  EXPECT_EQ(display_->OutlineSize(handle_), (rt::display::Size{500, 300}));
}

// The smallest client area that holds every button whole: their furthest right and bottom edges.
SIZE ButtonsExtent(HWND window) {
  SIZE extent{};
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    extent.cx = std::max(extent.cx, place.right);
    extent.cy = std::max(extent.cy, place.bottom);
  }
  return extent;
}

// A resize asked of the system stops, in each direction on its own, where the buttons would be
// cut; the runtime hears of the size the window has.
TEST_F(Win32WindowTest, AResizeBelowTheMinimumStopsWhereTheButtonsAreWhole) {
  struct Case {
    const char* name;
    int width, height;
    bool narrowest, lowest;  // expected to stop at the minimum width, height
  };
  const Case cases[] = {
      {"both too small", 20, 20, true, true},
      {"too low", 500, 20, false, true},
      {"too narrow", 20, 300, true, false},
  };
  const SIZE buttons = ButtonsExtent(window_);
  ASSERT_GT(buttons.cx, 20);
  ASSERT_GT(buttons.cy, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowPos(window_, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer{};
    RECT client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    if (c.narrowest) {
      EXPECT_EQ(client.right, buttons.cx);
    } else {
      EXPECT_EQ(outer.right - outer.left, c.width);
    }
    if (c.lowest) {
      EXPECT_EQ(client.bottom, buttons.cy);
    } else {
      EXPECT_EQ(outer.bottom - outer.top, c.height);
    }
    const Input input = display_->WaitInput(handle_);
    EXPECT_EQ(input.kind, Input::Kind::Resize);
    EXPECT_EQ(input.size, (rt::display::Size{outer.right - outer.left, outer.bottom - outer.top}));
  }
}

TEST_F(Win32WindowTest, AClosedWindowGivesUpWaitingAfterItsLastInputs) {
  DestroyWindow(window_);
  int inputs = 0;
  while (display_->WaitInput(handle_).kind != Input::Kind::GiveUp) ASSERT_LT(++inputs, 5);
  EXPECT_EQ(display_->WaitInput(handle_).kind, Input::Kind::GiveUp);
}

TEST_F(Win32WindowTest, SetOutlineAppliesARegionAndANullOneRemovesIt) {
  auto region = std::make_unique<rt::Region>();
  region->rects = {{0, 0, 40, 10}, {0, 10, 20, 30}};
  display_->SetOutline(handle_, std::move(region));
  HRGN read = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetWindowRgn(window_, read), COMPLEXREGION);
  RECT box{};
  GetRgnBox(read, &box);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.bottom, 30);
  EXPECT_TRUE(PtInRegion(read, 30, 5));
  EXPECT_FALSE(PtInRegion(read, 30, 20));
  display_->SetOutline(handle_, nullptr);
  EXPECT_EQ(GetWindowRgn(window_, read), ERROR);  // no region: the full rectangle
  DeleteObject(read);
}

}  // namespace
