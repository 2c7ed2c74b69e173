#pragma once
// The program's one window: a wallpaper and two buttons that reshape the window's outline.
// "Elipsa" clips it to an ellipse as wide and high as the outline, "Trokut" to a fixed triangle.

#include <array>
#include <memory>

#include "runtime/gui/prepared_window.h"
#include "winapi/winapi.h"
#include "window/toolbar_dispatcher.h"
#include "window/window_controller.h"

class MainWindowController;

// The state of one call of MainWindowProc, which its controller reaches through its link.
struct MainWindowLocals {
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<MainWindowController> controller;
  ToolbarDispatcher toolbar;                       // attached by Setup; never given a target
  std::unique_ptr<std::array<POINT, 100>> points;  // vertices for CreatePolygonRgn
  HRGN region = {};                                // the region created last
  HWND windowHandle = {};                          // as read before the last SetWindowRgn
};

class MainWindowController : public WindowController {
 public:
  explicit MainWindowController(MainWindowLocals& locals) : LINK(&locals) {}

  Verdict Setup() override;
  Verdict Teardown() override;
  Verdict OnAccepted() override;
  Verdict OnWindowEvent() override;

  MainWindowLocals* LINK;

 private:
  void Reshape(HRGN region);
};

// Runs the main window until it closes; takes the request from AppRequest and leaves the
// response in AppResponse.
void MainWindowProc();
