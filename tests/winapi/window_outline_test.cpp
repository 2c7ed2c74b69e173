// SetWindowRgn hands its region to the display of the window, which records it.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"
#include "tests/winapi/region_checks.h"
#include "winapi/winapi.h"

namespace {

using rt::display::HeadlessDisplay;

// Opens one window on a headless display for each test, and reads back the outlines that display
// recorded for it.
class WindowOutlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto display = std::make_unique<HeadlessDisplay>();
    // The raw pointer is taken before the display is moved into UseDisplay, since the unique_ptr
    // is empty afterwards.
    display_ = display.get();
    rt::display::UseDisplay(std::move(display));
    rt::AddWindowDefinition(
        {.module = "test", .label = "SHAPED", .caption = "Shaped", .width = 260, .height = 136});
    window_ = rt::LoadWindow("test", "SHAPED");
    ASSERT_NE(window_, nullptr);
    rt::OpenWindow(*window_);
    handle_ = reinterpret_cast<HWND>(window_->Handle());
  }
  // Also runs after a test that has freed the window itself, so FreeWindow is then called a second
  // time on window_.
  void TearDown() override { rt::FreeWindow(window_); }

  const std::deque<std::optional<rt::Region>>& Outlines() const {
    return display_->Outlines(window_->Handle());
  }

  HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<rt::Window> window_;
  HWND handle_ = nullptr;
};

TEST_F(WindowOutlineTest, TheRegionBecomesTheOutlineAndLeavesItsCreator) {
  const HRGN ellipse = CreateEllipticRgn(0, 0, 390, 221);
  // The pixels are read before the call because the handle no longer finds them afterwards.
  const std::optional<rt::Region> pixels = winapi::RegionPixels(ellipse);
  ASSERT_TRUE(pixels.has_value());

  EXPECT_EQ(SetWindowRgn(handle_, ellipse, 1), 1);
  ASSERT_EQ(Outlines().size(), 1u);
  EXPECT_EQ(Outlines()[0], pixels);
  // The display owns the region now: the handle is gone.
  EXPECT_FALSE(winapi::RegionPixels(ellipse).has_value());
  EXPECT_EQ(DeleteObject(ellipse), 0);
  // Using the spent handle again answers 0 and records no second outline.
  EXPECT_EQ(SetWindowRgn(handle_, ellipse, 1), 0);
  EXPECT_EQ(Outlines().size(), 1u);
}

TEST_F(WindowOutlineTest, EachRegionReplacesTheLastAndNullGivesBackTheRectangle) {
  const POINT triangle[] = {{0, 0}, {200, 0}, {100, 200}};
  EXPECT_EQ(SetWindowRgn(handle_, CreateEllipticRgn(0, 0, 390, 221), 1), 1);
  EXPECT_EQ(SetWindowRgn(handle_, CreatePolygonRgn(triangle, 3, WINDING), 1), 1);
  EXPECT_EQ(SetWindowRgn(handle_, nullptr, 1), 1);

  // The null region is recorded too, as an entry without a value, which makes three entries for
  // three calls.
  ASSERT_EQ(Outlines().size(), 3u);
  ASSERT_TRUE(Outlines()[1].has_value());
  EXPECT_EQ(Outlines()[1]->rects.front(), (rt::Rect{0, 0, 200, 1}));
  // In row 199 the sides cross at 99.5 and 100.5. Both round up, to 100 and 101, which leaves a
  // tip one pixel wide.
  EXPECT_EQ(Outlines()[1]->rects.back(), (rt::Rect{100, 199, 101, 200}));
  EXPECT_FALSE(Outlines()[2].has_value());
}

TEST_F(WindowOutlineTest, AnUnknownWindowAnswersZeroAndStillTakesTheRegion) {
  const HRGN region = CreateEllipticRgn(0, 0, 50, 50);
  // The fixture opens a single window, so an offset from its handle names no open one.
  const HWND stranger = reinterpret_cast<HWND>(window_->Handle() + 12345);
  EXPECT_EQ(SetWindowRgn(stranger, region, 1), 0);
  EXPECT_FALSE(winapi::RegionPixels(region).has_value());
  EXPECT_TRUE(Outlines().empty());

  rt::FreeWindow(window_);  // closed: its handle is no open window's now
  EXPECT_EQ(SetWindowRgn(handle_, CreateEllipticRgn(0, 0, 50, 50), 1), 0);
}

}  // namespace
