// The order in which a desktop window reports what the user did: typing before whatever the user
// did next, focus moves once and where the user made them, nothing of the focus from a blocked
// window.

#include "runtime/display/input_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/display/codes.h"

namespace {

using rt::display::Input;
using rt::display::InputOrder;

// A window's controls 1 to 4, as a toolkit would show them: the focused one and the texts typed.
class FakeControls final : public InputOrder::Controls {
 public:
  // Public so that a step can type or move the focus behind the back of InputOrder, as a user does
  // in a real toolkit.
  std::int32_t focused = 1;
  std::map<std::int32_t, std::string> typed;

  std::int32_t Focused() override { return focused; }
  void Focus(std::int32_t control) override { focused = control; }
  std::optional<std::string> TakeTyped(std::int32_t control) override {
    auto found = typed.find(control);
    if (found == typed.end()) return std::nullopt;
    // The text is moved out before the erase, which destroys the entry it lives in.
    std::string text = std::move(found->second);
    typed.erase(found);
    return text;
  }
  std::vector<InputOrder::Typed> TakeAllTyped() override {
    std::vector<InputOrder::Typed> all;
    for (auto& [control, text] : typed) all.push_back({control, std::move(text)});
    // The loop has only emptied the texts; without this clear the entries would remain and be
    // handed over again as empty typing.
    typed.clear();
    return all;
  }
};

// `controls` must be declared before `order`, which is built on it, because members are
// initialised in the order of declaration. The constructor tells `order` that the focus starts at
// 1, matching the controls, so no case opens with a move to 1.
struct Window {
  FakeControls controls;
  InputOrder order{controls};
  Window() { order.FocusSet(1); }
};

// Turns an input into a short line, so that a failed comparison reads as a list of actions. A kind
// that no case expects becomes "other" and therefore fails the comparison.
std::string Describe(const Input& input) {
  const std::string control = std::to_string(input.control);
  switch (input.kind) {
    case Input::Kind::Press:
      return "press " + control;
    case Input::Kind::Key:
      return "key " + std::to_string(input.key) + " in " + control;
    case Input::Kind::Focus:
      return "focus " + control;
    case Input::Kind::Type:
      return "type " + control + " " + input.text;
    case Input::Kind::NewSelection:
      return "select " + std::to_string(input.selection) + " in " + control;
    case Input::Kind::Close:
      return "close";
    case Input::Kind::FocusLost:
      return "lost";
    case Input::Kind::FocusGained:
      return "gained";
    case Input::Kind::Hidden:
      return "hidden";
    case Input::Kind::Shown:
      return "shown";
    default:
      return "other";
  }
}

// Called once the steps are done, so the list shows the order across the whole case and any input
// reported twice.
std::vector<std::string> Reported(InputOrder& order) {
  std::vector<std::string> described;
  for (const Input& input : order.Inputs()) described.push_back(Describe(input));
  return described;
}

const std::string kF1 = std::to_string(rt::KeyF1);
const std::string kF2 = std::to_string(rt::KeyF1 + 1);

TEST(InputOrder, ReportsWhatTheUserDidInTheOrderTheUserDidIt) {
  struct Case {
    const char* name;
    std::function<void(Window&)> steps;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {"typing then a click on a button that took the focus",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         w.controls.focused = 2;
         // The toolkit has already moved the focus by now. The text belongs to the control the
         // user left, so it goes out first, then the move, then the press.
         w.order.Press(2, true);
       },
       {"type 1 abc", "focus 2", "press 2"}},
      {"typing then a press of a button the toolkit left unfocused: the press focuses it",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         // The controls still show the focus at 1. The second argument is what lets this press
         // move it; the next case passes false and the focus stays.
         w.order.Press(2, true);
         w.order.SyncFocus();
       },
       {"type 1 abc", "press 2"}},  // and no move to 2 after it: the press moved the focus
      {"a skip button's press leaves the focus where it was",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         w.order.Press(3, false);
         w.order.FocusedKey(rt::KeyF1);
       },
       {"type 1 abc", "press 3", "key " + kF1 + " in 1"}},
      {"the focus moves between two keys",
       [](Window& w) {
         w.order.FocusedKey(rt::KeyF1);
         w.controls.typed[1] = "x";
         w.controls.focused = 2;
         // Nothing told `order` about the text or the move; this key discovers both and reports
         // them before itself.
         w.order.FocusedKey(rt::KeyF1 + 1);
       },
       {"key " + kF1 + " in 1", "type 1 x", "focus 2", "key " + kF2 + " in 2"}},
      {"a focus move is reported once",
       [](Window& w) {
         w.controls.focused = 2;
         w.order.SyncFocus();
         w.order.SyncFocus();
         w.order.Report({.kind = Input::Kind::Close});
       },
       {"focus 2", "close"}},
      {"an entry left after the focus moved: its text once, before the move",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         w.controls.focused = 2;
         // The focus is already at 2 when the toolkit says that entry 1 was left. The text must
         // still be credited to 1, and the move must not report it again.
         w.order.TextLeft(1);
       },
       {"type 1 abc", "focus 2"}},
      {"a selection takes no typing with it",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         // The text stays with its control until a report that does collect typing, here the
         // close.
         w.order.Report({.kind = Input::Kind::NewSelection, .control = 4, .selection = 2});
         w.order.Report({.kind = Input::Kind::Close});
       },
       {"select 2 in 4", "type 1 abc", "close"}},
      {"a focus the runtime set drops the moves it has not read",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         w.controls.focused = 2;
         w.order.SyncFocus();
         // The sync before this has queued the text and a move to 2. Only the unread move is
         // withdrawn; the text is something the user did and stays.
         w.order.FocusSet(3);
         w.controls.focused = 3;
         w.order.FocusedKey(rt::KeyF1);
       },
       {"type 1 abc", "key " + kF1 + " in 3"}},
      {"a blocked window reports no focus move, and the move counts once it is unblocked",
       [](Window& w) {
         w.order.TakeInput(false);
         w.controls.focused = 2;
         w.order.SyncFocus();
         // While the window is blocked a key still counts for control 1, the last focus reported,
         // although the controls already show 2.
         w.order.FocusedKey(rt::KeyF1);
         w.order.TakeInput(true);
         w.order.SyncFocus();
       },
       {"key " + kF1 + " in 1", "focus 2"}},
      {"the window's focus: a first gain is news to nobody, repeats are dropped, a loss takes "
       "the typing first",
       [](Window& w) {
         w.order.KeyboardFocus(true);
         w.order.KeyboardFocus(true);
         w.controls.typed[1] = "abc";
         w.order.KeyboardFocus(false);
         w.order.KeyboardFocus(false);
         // Unlike the first gain, this one follows a reported loss, so it is reported too.
         w.order.KeyboardFocus(true);
       },
       {"type 1 abc", "lost", "gained"}},
      {"a first news that the window lost the focus is reported",
       [](Window& w) { w.order.KeyboardFocus(false); },
       {"lost"}},
      {"minimised after typing, minimised again, back",
       [](Window& w) {
         w.controls.typed[1] = "abc";
         // The result says whether the state changed; a repeat returns false and adds nothing to
         // the list.
         EXPECT_TRUE(w.order.Minimise(true));
         EXPECT_FALSE(w.order.Minimise(true));
         EXPECT_TRUE(w.order.Minimise(false));
         EXPECT_FALSE(w.order.Minimise(false));
       },
       {"type 1 abc", "hidden", "shown"}},
      {"the right button comes up where it went down, once",
       [](Window& w) {
         // Nothing is held yet, so there is no release to report.
         EXPECT_FALSE(w.order.RightUp());
         w.order.RightDown(4);
         EXPECT_TRUE(w.order.RightHeld());
         w.controls.focused = 2;
         // The release names control 4, where the button went down, although the focus has moved
         // to 2 since; that move is reported ahead of it.
         EXPECT_TRUE(w.order.RightUp());
         EXPECT_FALSE(w.order.RightHeld());
         EXPECT_FALSE(w.order.RightUp());
       },
       {"key " + std::to_string(rt::KeyMouseRight) + " in 4", "focus 2",
        "key " + std::to_string(rt::KeyMouseRightUp) + " in 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window for each case, so that no text, focus or held button carries over.
    Window window;
    c.steps(window);
    EXPECT_EQ(Reported(window.order), c.reported);
  }
}

}  // namespace
