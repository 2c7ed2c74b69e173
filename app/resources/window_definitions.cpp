/*
 * Builds the program's five window definitions as plain data, one function per window, and
 * ProgramWindows gathers them into the list that KavrinProgram hands to the runtime. Nothing here
 * opens a window. Code elsewhere refers to a window by its module and label and to a control by
 * its number, so those values must stay in step with the code that uses them.
 */
#include "app/resources/window_definitions.h"

#include "app/resources/wallpaper.h"

namespace {

// Leaves the parent unset, so a button belongs to no group or sheet. The icon is passed just for
// the two arrow buttons, whose text is empty.
rt::ControlDefinition Button(std::int32_t number, const char* text, std::int32_t left,
                             std::int32_t top, std::int32_t width, std::int32_t height,
                             const char* icon = "") {
  return {.number = number,
          .type = rt::CtlButton,
          .text = text,
          .left = left,
          .top = top,
          .width = width,
          .height = height,
          .icon = icon};
}

// Buttons 1 and 2 are the cases MainWindowController::OnAccepted switches on; renumbering them
// here alone would stop them reshaping the window.
rt::WindowDefinition MainWindow() {
  return {.module = kMainModule,
          .label = kMainWindowLabel,
          .caption = "Caption",
          .font = "MS Sans Serif",
          .fontSize = 8,
          .width = 260,
          .height = 136,
          .wallpaper = Wallpaper(),
          .controls = {Button(1, "Elipsa", 34, 9, 45, 14), Button(2, "Trokut", 34, 26, 45, 14)}};
}

// Two lists with the buttons that move items between them and reorder the chosen ones.
rt::WindowDefinition MultiWindow() {
  rt::WindowDefinition window{.module = kEditInPlaceModule,
                              .label = kMultiWindowLabel,
                              .caption = "Choose items and order",
                              .font = "MS Sans Serif",
                              .fontSize = 8,
                              .width = 300,
                              .height = 200};
  // Positions count from the window's corner even for nested controls: list 5 spans 175 to 285,
  // inside its group's 170 to 290. The middle buttons take 137 to 163, leaving 7 units to the
  // group on either side.
  window.controls = {
      {.number = 1, .type = rt::CtlPanel, .left = 5, .top = 4, .width = 290, .height = 176},
      {.number = 2,
       .type = rt::CtlGroup,
       .text = "&Available items",
       .left = 10,
       .top = 8,
       .width = 120,
       .height = 166,
       .parent = 1},
      {.number = 3,
       .type = rt::CtlList,
       .left = 15,
       .top = 20,
       .width = 110,
       .height = 148,
       .parent = 2},
      {.number = 4,
       .type = rt::CtlGroup,
       .text = "&Selected items",
       .left = 170,
       .top = 8,
       .width = 120,
       .height = 166,
       .parent = 1},
      {.number = 5,
       .type = rt::CtlList,
       .left = 175,
       .top = 20,
       .width = 110,
       .height = 148,
       .parent = 4},
      Button(6, ">", 137, 30, 26, 14),
      Button(7, ">>", 137, 48, 26, 14),
      Button(8, "<", 137, 66, 26, 14),
      Button(9, "<<", 137, 84, 26, 14),
      Button(10, "", 137, 112, 26, 14, "UpArrow"),
      Button(11, "", 137, 130, 26, 14, "DownArrow"),
      Button(12, "&Ok", 190, 183, 50, 14),
      Button(13, "&Cancel", 245, 183, 50, 14),
  };
  return window;
}

rt::WindowDefinition TextWindow() {
  // The text control ends at 180 and the buttons run from 183 to 197, within the height of 200.
  return {.module = kEditInPlaceModule,
          .label = kTextWindowLabel,
          .caption = "Caption",
          .font = "MS Sans Serif",
          .fontSize = 8,
          .width = 300,
          .height = 200,
          .controls = {{.number = 1,
                        .type = rt::CtlText,
                        .left = 0,
                        .top = 0,
                        .width = 300,
                        .height = 180,
                        .font = "Courier New"},
                       Button(2, "&Ok", 190, 183, 50, 14),
                       Button(3, "&Cancel", 245, 183, 50, 14)}};
}

// Sets no caption, size or controls, so those fields keep the definition type's defaults.
rt::WindowDefinition PopupWindow() {
  return {.module = kPopupModule, .label = kPopupWindowLabel, .font = "MS Sans Serif"};
}

// The two tabs carry no rectangle of their own, just the sheet 1007 as their parent.
rt::WindowDefinition QueryWindow() {
  return {
      .module = kQueryModule,
      .label = kQueryWindowLabel,
      .caption = "Query by Example Settings",
      .font = "MS Sans Serif",
      .fontSize = 8,
      .width = 240,
      .height = 160,
      .controls = {
          {.number = 1007, .type = rt::CtlSheet, .left = 4, .top = 4, .width = 232, .height = 130},
          {.number = 1015, .type = rt::CtlTab, .text = "Saved Queries", .parent = 1007},
          {.number = 1008, .type = rt::CtlTab, .text = "Query Settings", .parent = 1007},
          Button(1000, "&OK", 76, 140, 50, 14),
          Button(1001, "&Cancel", 130, 140, 50, 14),
          Button(1002, "C&lear", 184, 140, 50, 14)}};
}

}  // namespace

// The edit-in-place windows share a module name, so their labels alone tell them apart.
std::vector<rt::WindowDefinition> ProgramWindows() {
  return {MainWindow(), MultiWindow(), TextWindow(), PopupWindow(), QueryWindow()};
}
