#pragma once
// A prepared window: its definition and the state the runtime keeps for it while it is shown.
// Programs hold one from LoadWindow and give it back with FreeWindow; everything else about it is
// reached through the runtime's operations (windows.h, properties.h).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/typed_ref.h"
#include "runtime/display/window_definition.h"
#include "runtime/gui/list_rows.h"

namespace rt {

class Window {
 public:
  explicit Window(WindowDefinition definition);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowDefinition& Definition() const { return definition_; }
  bool IsOpen() const { return handle_ != 0; }
  std::uintptr_t Handle() const { return handle_; }

  // Runtime internals.
  struct Control {
    ControlDefinition definition;
    std::string text;
    std::map<std::int32_t, std::int32_t> alertKeys;  // slot -> key code
    TypedRef variable;                               // BindControl; no address = unbound
    std::unique_ptr<ListRows> rows;                  // of a list; null for other kinds
    std::int32_t selection = 0;  // a list's row or a sheet's tab, from 1; 0 = none
    bool cut = false;            // PropCut
  };
  struct Posted {
    std::int32_t event = 0;
    std::int32_t control = 0;
    bool completing = false;  // part of the walk that SelectControl(0) starts
  };

  Control* FindControl(std::int32_t number);
  void Opened(std::uintptr_t handle) { handle_ = handle; }
  void Closed() { handle_ = 0; }

  std::vector<Control> controls;
  std::deque<Posted> posted;
  std::int32_t focused = 0;
  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::string> properties;

 private:
  WindowDefinition definition_;
  std::uintptr_t handle_ = 0;
};

}  // namespace rt
