// The headless display's stage: the user's acts are lines of its script, addressed to the window
// by its caption, so that they take the road of real input and are blocked or lost as real input
// is; outlines are read back from what the display recorded.

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/display/headless/headless_display.h"
#include "tests/display_contract/stage.h"

namespace contract {
namespace {

class HeadlessStage final : public Stage {
 public:
  rt::display::DisplayDriver& Display() override { return display_; }
  // Its script names what the user's keys come to (a focus, a press), not the keys, and holds
  // still while a message box shows, which takes its answer from the answers scripted apart.
  bool Can(Capability capability) const override {
    return capability == Capability::Frame || capability == Capability::Headings ||
           capability == Capability::HeadingEdges;
  }

  void Type(std::uintptr_t window, std::int32_t control, const std::string& text) override {
    In(window).Type(control, text);
  }
  void Press(std::uintptr_t /*window*/, const std::vector<Key>& /*keys*/) override {}
  void Alt(std::uintptr_t /*window*/, char /*letter*/) override {}
  void Click(std::uintptr_t window, const rt::WindowDefinition& /*definition*/,
             std::int32_t control) override {
    In(window).Press(control);
  }
  void ClickHeading(std::uintptr_t window, const rt::WindowDefinition& /*definition*/,
                    std::int32_t control) override {
    In(window).PressHeading(control, 1);
  }
  void DragHeadingEdge(std::uintptr_t window, const rt::WindowDefinition& /*definition*/,
                       std::int32_t control, std::int32_t by) override {
    std::vector<std::int32_t> widths = display_.ColumnWidths(window, control);
    if (widths.empty()) {
      ADD_FAILURE() << "no edge between headings in list " << control;
      return;
    }
    widths.front() += by;
    In(window).DragColumns(control, widths);
  }
  void SelectRow(std::uintptr_t window, std::int32_t control, std::int32_t row) override {
    In(window).NewSelection(control, row);
  }
  void SelectTab(std::uintptr_t window, std::int32_t control, std::int32_t tab) override {
    In(window).NewSelection(control, tab);
  }
  void Resize(std::uintptr_t window, rt::display::Size size) override {
    In(window).Resize(size.width, size.height);
  }
  void Minimise(std::uintptr_t window) override { In(window).Minimise(); }
  void Restore(std::uintptr_t window) override { In(window).Restore(); }
  void AskToClose(std::uintptr_t window) override { In(window).Close(); }
  void DuringBox(const std::string& /*caption*/, std::uintptr_t /*window*/,
                 const rt::WindowDefinition& /*definition*/, std::int32_t /*control*/) override {}
  std::string DoneWithBox() override { return {}; }

  std::optional<rt::Region> Outline(std::uintptr_t window) override {
    const auto& applied = display_.Outlines(window);
    return applied.empty() ? std::nullopt : applied.back();
  }

 private:
  rt::display::HeadlessDisplay& In(std::uintptr_t window) {
    const auto& windows = display_.Windows();
    const auto shown = std::find_if(windows.rbegin(), windows.rend(),
                                    [&](const auto& one) { return one.handle == window; });
    return display_.In(shown == windows.rend() ? std::string() : shown->definition.caption);
  }

  rt::display::HeadlessDisplay display_;
};

}  // namespace

StageRow TheStage() {
  return {"Headless",
          [](std::string*) -> std::unique_ptr<Stage> { return std::make_unique<HeadlessStage>(); }};
}

}  // namespace contract
