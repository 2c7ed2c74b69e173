// The toolbar dispatcher's choice of its current target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/toolbar_dispatcher.h"
#include "window/toolbar_target.h"

namespace {

using Calls = std::vector<std::string>;

// Stands in for a real toolbar target: each override appends the target's name, a dot and the call
// to a log, so a test can check which target was reached and in what order.
class Target : public ToolbarTarget {
 public:
  Target(Calls& calls, std::string name, std::uint8_t claims)
      : calls_(calls), name_(std::move(name)), claims_(claims) {}
  void Notify() override { calls_.push_back(name_ + ".Notify"); }
  void Activate() override { calls_.push_back(name_ + ".Activate"); }
  // The question itself is logged, not just answered, so a test can see that the walk asked a
  // target even when its answer was 0.
  std::uint8_t ClaimsToolbar() override {
    calls_.push_back(name_ + ".Claims");
    return claims_;
  }
  void HandleAccepted(std::int32_t* request, WindowController*) override {
    calls_.push_back(name_ + ".Accepted " + std::to_string(*request));
  }

 private:
  // A reference, so targets built on the same vector write into one sequence and the order between
  // them is kept. The vector must outlive the target.
  Calls& calls_;
  std::string name_;
  std::uint8_t claims_;
};

class ToolbarDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { toolbar.Start(); }
  // The record is built in the list's buffer and QueueAdd then adds it, so LIST must exist, which
  // SetUp's Start provides. The list holds the target's address, not a copy.
  void Register(std::int32_t id, Target& target) {
    toolbar.LIST->buffer = {id, &target};
    rt::QueueAdd(*toolbar.LIST);
  }
  // Which target is current: the one an accepted control goes to.
  std::string Current() {
    // Clearing first means that a test must check its earlier calls before asking for the current
    // target. The answer is the text before the dot: "b.Accepted 5" gives "b".
    calls.clear();
    std::int32_t request = 5;
    toolbar.RouteAccepted(&request, nullptr);
    return calls.empty() ? "none" : calls.front().substr(0, calls.front().find('.'));
  }

  ToolbarDispatcher toolbar;
  Calls calls;
};

TEST_F(ToolbarDispatcherTest, AnEmptyDispatcherCallsNoTarget) {
  toolbar.RouteAccepted(nullptr, nullptr);
  toolbar.Retarget(0);
  toolbar.Retarget(3);
  toolbar.NotifyTarget();
  EXPECT_EQ(Current(), "none");
  // The unmatched Retarget(3) leaves its id in the list's buffer, and neither NotifyTarget nor
  // RouteAccepted changes it afterwards.
  EXPECT_EQ(toolbar.LIST->buffer.ID, 3);
}

struct ClaimRow {
  const char* name;
  std::uint8_t a, b, c;  // what each target's ClaimsToolbar answers
  const char* current;
};

class RetargetTest : public ToolbarDispatcherTest,
                     public ::testing::WithParamInterface<ClaimRow> {};

TEST_P(RetargetTest, TheLastClaimantBecomesCurrentWithoutActivation) {
  const ClaimRow& row = GetParam();
  Target a(calls, "a", row.a), b(calls, "b", row.b), c(calls, "c", row.c);
  Register(1, a);
  Register(2, b);
  Register(3, c);
  // After the three additions c is current. Moving to a first makes an answer of "c" proof that
  // the walk moved the target rather than left it alone.
  toolbar.Retarget(1);  // a is current before the walk
  calls.clear();
  toolbar.Retarget(0);
  EXPECT_EQ(calls, (Calls{"a.Claims", "b.Claims", "c.Claims"}));  // every target asked, no Activate
  EXPECT_EQ(Current(), row.current);
}

// BothClaim gives b because a later claim replaces an earlier one. NoneClaims gives c, the last
// target asked, not a, which was current before the walk.
INSTANTIATE_TEST_SUITE_P(Rows, RetargetTest,
                         ::testing::Values(ClaimRow{"BothClaim", 1, 1, 0, "b"},
                                           ClaimRow{"FirstOnly", 1, 0, 0, "a"},
                                           ClaimRow{"NoneClaims", 0, 0, 0, "c"},
                                           ClaimRow{"LastClaims", 0, 0, 1, "c"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolbarDispatcherTest, RetargetByIdActivatesAndAnUnknownIdKeepsTheCurrentTarget) {
  Target a(calls, "a", 0), b(calls, "b", 0);
  Register(10, a);
  Register(20, b);
  EXPECT_EQ(Current(), "b");  // the target added last
  calls.clear();
  toolbar.Retarget(10);
  EXPECT_EQ(calls, Calls{"a.Activate"});
  calls.clear();
  // The failed search still activates the current target again, so a caller can't take an Activate
  // call as proof that the id was found.
  toolbar.Retarget(99);
  EXPECT_EQ(calls, Calls{"a.Activate"});
  EXPECT_EQ(Current(), "a");
  std::int32_t request = 8;
  calls.clear();
  toolbar.RouteAccepted(&request, nullptr);
  toolbar.NotifyTarget();
  EXPECT_EQ(calls, (Calls{"a.Accepted 8", "a.Notify"}));
}

TEST_F(ToolbarDispatcherTest, StopDropsTheListAndStartBeginsEmpty) {
  Target a(calls, "a", 1);
  Register(1, a);
  toolbar.Stop();
  EXPECT_EQ(toolbar.LIST, nullptr);
  toolbar.Retarget(0);  // stopped: nothing to ask
  EXPECT_TRUE(calls.empty());
  toolbar.Start();
  ASSERT_NE(toolbar.LIST, nullptr);
  EXPECT_EQ(rt::QueueCount(*toolbar.LIST), 0);
  // Register left id 1 in the old list's buffer; the new list starts with its own zeroed one.
  EXPECT_EQ(toolbar.LIST->buffer.ID, 0);
  EXPECT_EQ(Current(), "none");
}

}  // namespace
