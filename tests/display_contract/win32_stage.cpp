// The Win32 display's stage, on the system (Wine under the tests): the user's keys, typing and
// clicks are the system's own input (SendInput), which goes to the focused control of the active
// window or to the window under the pointer, and is lost on a disabled one. Acts that are no input
// (minimising, restoring, the frame's close request) wait on a timer until the input before them
// has been taken: the system hands a window its posted messages before its input, and its timers
// only once neither is left.

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "runtime/display/platform_display.h"
#include "runtime/display/win32/win32_control.h"
#include "runtime/display/win32/win32_system.h"
#include "tests/display_contract/stage.h"

namespace contract {
namespace {

constexpr wchar_t kStageProperty[] = L"kavrin contract stage";
constexpr UINT_PTR kLaterTimer = 0x6b61;

INPUT KeyInput(WORD key, bool up, WORD unit = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = unit;
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (unit != 0 ? KEYEVENTF_UNICODE : 0);
  return input;
}

// False when there was nothing to send or the system took less.
bool Sent(std::vector<INPUT> inputs) {
  return !inputs.empty() &&
         SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

void Send(std::vector<INPUT> inputs) {
  EXPECT_TRUE(Sent(std::move(inputs))) << "SendInput";
}

// A key's press and release, with these keys held around it.
void Chord(std::initializer_list<WORD> held, WORD key) {
  std::vector<INPUT> inputs;
  for (WORD one : held) inputs.push_back(KeyInput(one, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto one = std::rbegin(held); one != std::rend(held); ++one) {
    inputs.push_back(KeyInput(*one, true));
  }
  Send(std::move(inputs));
}

// The key's virtual-key code; Shift+Tab is Tab with Shift held.
WORD KeyCode(Key key) {
  switch (key) {
    case Key::Tab:
    case Key::ShiftTab:
      return VK_TAB;
    case Key::Down:
      return VK_DOWN;
    case Key::Right:
      return VK_RIGHT;
    case Key::Enter:
      return VK_RETURN;
    case Key::Escape:
      return VK_ESCAPE;
    case Key::Delete:
      return VK_DELETE;
    case Key::F1:
      return VK_F1;
  }
  return 0;
}

HWND Handle(std::uintptr_t window) {
  return reinterpret_cast<HWND>(window);
}

class Win32Stage final : public Stage {
 public:
  explicit Win32Stage(std::unique_ptr<rt::display::DisplayDriver> display)
      : display_(std::move(display)) {}
  ~Win32Stage() override { DoneWithBox(); }

  rt::display::DisplayDriver& Display() override { return *display_; }
  bool Can(Capability /*capability*/) const override { return true; }

  void Type(std::uintptr_t window, std::int32_t /*control*/, const std::string& text) override {
    Activate(window);
    std::wstring units(text.size(), L'\0');
    units.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     units.data(), static_cast<int>(units.size())));
    std::vector<INPUT> inputs;
    for (wchar_t unit : units) {
      inputs.push_back(KeyInput(0, false, unit));
      inputs.push_back(KeyInput(0, true, unit));
    }
    Send(std::move(inputs));
  }
  void Press(std::uintptr_t window, const std::vector<Key>& keys) override {
    Activate(window);
    for (Key key : keys) {
      if (key == Key::ShiftTab) {
        Chord({VK_SHIFT}, VK_TAB);
      } else {
        Chord({}, KeyCode(key));
      }
    }
  }
  void Alt(std::uintptr_t window, char letter) override {
    Activate(window);
    // A letter's key code is its capital.
    Chord({VK_MENU}, static_cast<WORD>(std::toupper(static_cast<unsigned char>(letter))));
  }
  void Click(std::uintptr_t window, const rt::WindowDefinition& /*definition*/,
             std::int32_t control) override {
    EXPECT_TRUE(Sent(ClickOn(window, control))) << "no click on control " << control;
  }
  // The screen place of list `control`'s first heading, where the system placed it; none (a
  // failure added) when the list has no heading.
  std::optional<RECT> FirstHeading(std::uintptr_t window, std::int32_t control) {
    HWND list = GetDlgItem(Handle(window), rt::display::kFirstControlId + control);
    HWND header =
        list == nullptr ? nullptr : reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT place{};
    if (header == nullptr ||
        !SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&place))) {
      ADD_FAILURE() << "no heading in list " << control;
      return std::nullopt;
    }
    MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&place), 2);
    return place;
  }
  // At the middle of the first heading.
  void ClickHeading(std::uintptr_t window, const rt::WindowDefinition& /*definition*/,
                    std::int32_t control) override {
    const std::optional<RECT> heading = FirstHeading(window, control);
    if (!heading) return;
    const RECT& place = *heading;
    EXPECT_TRUE(Sent(ClickAt((place.left + place.right) / 2, (place.top + place.bottom) / 2)))
        << "no click on the heading of list " << control;
  }
  // From the right end of the list view's first heading, where the system placed it, in steps.
  void DragHeadingEdge(std::uintptr_t window, const rt::WindowDefinition& /*definition*/,
                       std::int32_t control, std::int32_t by) override {
    const std::optional<RECT> heading = FirstHeading(window, control);
    if (!heading) return;
    const RECT& place = *heading;
    const int y = (place.top + place.bottom) / 2;
    std::vector<INPUT> drag;
    for (const int dx : {0, by / 2, by}) drag.push_back(MouseAt(place.right - 1 + dx, y, 0));
    drag.insert(drag.begin() + 1, MouseAt(place.right - 1, y, MOUSEEVENTF_LEFTDOWN));
    drag.push_back(MouseAt(place.right - 1 + by, y, MOUSEEVENTF_LEFTUP));
    EXPECT_TRUE(Sent(std::move(drag))) << "no drag on the headings of list " << control;
  }
  void SelectRow(std::uintptr_t window, std::int32_t /*control*/, std::int32_t row) override {
    Press(window, std::vector<Key>(row, Key::Down));
  }
  void SelectTab(std::uintptr_t window, std::int32_t /*control*/, std::int32_t tab) override {
    Press(window, std::vector<Key>(tab - 1, Key::Right));
  }
  void Resize(std::uintptr_t window, rt::display::Size size) override {
    Later(window, [window, size] {
      SetWindowPos(Handle(window), nullptr, 0, 0, size.width, size.height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
  }
  // The frame's minimise and restore, as its buttons ask them of the window.
  void Minimise(std::uintptr_t window) override {
    Later(window, [window] { SendMessageW(Handle(window), WM_SYSCOMMAND, SC_MINIMIZE, 0); });
  }
  void Restore(std::uintptr_t window) override {
    Later(window, [window] { SendMessageW(Handle(window), WM_SYSCOMMAND, SC_RESTORE, 0); });
  }
  void AskToClose(std::uintptr_t window) override {
    Later(window, [window] { PostMessageW(Handle(window), WM_CLOSE, 0, 0); });
  }

  // The box's acts run on a thread of their own while the display's thread waits in the box.
  // Should Enter not end the box, its No button is sent the box's command, so that the case
  // fails rather than hangs.
  void DuringBox(const std::string& caption, std::uintptr_t window,
                 const rt::WindowDefinition& /*definition*/, std::int32_t control) override {
    boxActs_ = std::thread([this, caption, window, control] {
      std::wstring wide(caption.begin(), caption.end());
      HWND box = nullptr;
      if (!Await([&] { return (box = FindWindowW(nullptr, wide.c_str())) != nullptr; })) {
        boxTrouble_ = "no box captioned " + caption;
        return;
      }
      if (!Sent(ClickOn(window, control))) boxTrouble_ = "no click on control behind";
      if (GetForegroundWindow() != box) SetForegroundWindow(box);
      if (!Sent({KeyInput(VK_RETURN, false), KeyInput(VK_RETURN, true)})) {
        boxTrouble_ = "no Enter";
      }
      if (!Await([&] { return !IsWindow(box); })) {
        boxTrouble_ = "Enter did not end the box";
        PostMessageW(box, WM_COMMAND, IDNO, 0);
      }
    });
  }
  std::string DoneWithBox() override {
    if (boxActs_.joinable()) boxActs_.join();
    return boxTrouble_;
  }

  std::optional<rt::Region> Outline(std::uintptr_t window) override {
    HRGN read = CreateRectRgn(0, 0, 0, 0);
    std::optional<rt::Region> outline;
    if (GetWindowRgn(Handle(window), read) != ERROR) {
      std::vector<char> bytes(GetRegionData(read, 0, nullptr));
      auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
      GetRegionData(read, static_cast<DWORD>(bytes.size()), data);
      const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
      outline.emplace();
      for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        outline->rects.push_back({rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
      }
    }
    DeleteObject(read);
    return outline;
  }

 private:
  // Keys go to the active window's focus, as the user's do: the window is made the active one
  // first, as the user's click on it would.
  static void Activate(std::uintptr_t window) {
    if (GetForegroundWindow() != Handle(window)) SetForegroundWindow(Handle(window));
    EXPECT_EQ(GetForegroundWindow(), Handle(window)) << "the window is not the active one";
  }

  // True once `done` answers true, asking every few milliseconds; false after ten seconds.
  template <typename Done>
  static bool Await(Done done) {
    for (int tries = 0; tries < 500; ++tries) {
      if (done()) return true;
      Sleep(20);
    }
    return done();
  }
  // A click at the middle of the control, where the system placed it.
  static std::vector<INPUT> ClickOn(std::uintptr_t window, std::int32_t control) {
    HWND button = GetDlgItem(Handle(window), rt::display::kFirstControlId + control);
    if (button == nullptr) return {};
    RECT place{};
    GetWindowRect(button, &place);
    return ClickAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  }
  // The mouse at a point of the screen, with a button's `change` (MOUSEEVENTF_LEFTDOWN, ...).
  static INPUT MouseAt(int x, int y, DWORD change) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | change;
    return input;
  }
  // A click at a point of the screen.
  static std::vector<INPUT> ClickAt(int x, int y) {
    return {MouseAt(x, y, 0), MouseAt(x, y, MOUSEEVENTF_LEFTDOWN),
            MouseAt(x, y, MOUSEEVENTF_LEFTUP)};
  }

  // Runs `act` once the window's loop has taken every input and message before it.
  void Later(std::uintptr_t window, std::function<void()> act) {
    later_.push_back(std::move(act));
    SetPropW(Handle(window), kStageProperty, this);
    SetTimer(Handle(window), kLaterTimer, 1, RunLater);
  }
  // One act a tick, so that what an act posts is taken before the next.
  static void CALLBACK RunLater(HWND window, UINT, UINT_PTR, DWORD) {
    auto* stage = static_cast<Win32Stage*>(GetPropW(window, kStageProperty));
    if (stage == nullptr || stage->later_.empty()) {
      KillTimer(window, kLaterTimer);
      return;
    }
    const std::function<void()> act = std::move(stage->later_.front());
    stage->later_.pop_front();
    if (stage->later_.empty()) KillTimer(window, kLaterTimer);
    act();
  }

  std::unique_ptr<rt::display::DisplayDriver> display_;
  std::deque<std::function<void()>> later_;
  std::thread boxActs_;
  std::string boxTrouble_;  // written by the box's acts, read once they are done
};

}  // namespace

StageRow TheStage() {
  return {"Win32", [](std::string* whyNot) -> std::unique_ptr<Stage> {
            auto display = rt::display::OpenPlatformDisplay(whyNot);
            if (!display) return nullptr;
            return std::make_unique<Win32Stage>(std::move(display));
          }};
}

}  // namespace contract
