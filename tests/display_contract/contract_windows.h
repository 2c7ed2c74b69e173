#pragma once
// The windows the display contract opens: one with a control of every kind, and a pair for modal
// blocking, a large window behind and a small one in front that leaves its button uncovered.

#include <cstdint>

#include "runtime/display/window_definition.h"

namespace contract {

// Controls of the window of every kind, by number.
enum FormControl : std::int32_t {
  kNamePrompt = 1,
  kName = 2,
  kToolbar = 3,  // a skip button
  kBooks = 4,    // a list with headings
  kSheet = 5,
  kFirstTab = 6,
  kSecondTab = 7,
  kSecondTabEntry = 8,  // on the second tab's page
  kOptions = 9,         // a group
  kShortEntry = 10,     // in the group
  kNotes = 11,          // a text, in the group
  kSave = 12,
  kQuit = 13,
  kPanel = 14,
};

inline rt::ControlDefinition Control(std::int32_t number, std::int32_t type, const char* text,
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

inline rt::WindowDefinition FormWindow() {
  rt::WindowDefinition window{.module = "contract",
                              .label = "FORM",
                              .caption = "Controls",
                              .font = "MS Sans Serif",
                              .fontSize = 8,
                              .width = 260,
                              .height = 190};
  window.controls = {
      Control(kNamePrompt, rt::CtlPrompt, "&Name:", 6, 8, 40, 10),
      Control(kName, rt::CtlEntry, "", 50, 6, 100, 12),
      Control(kToolbar, rt::CtlButton, "&Toolbar", 160, 6, 50, 14),
      Control(kBooks, rt::CtlList, "Title\tYear", 6, 24, 120, 60),
      Control(kSheet, rt::CtlSheet, "", 132, 24, 122, 60),
      Control(kFirstTab, rt::CtlTab, "&First", 0, 0, 0, 0, kSheet),
      Control(kSecondTab, rt::CtlTab, "Se&cond", 0, 0, 0, 0, kSheet),
      Control(kSecondTabEntry, rt::CtlEntry, "", 140, 50, 100, 12, kSecondTab),
      Control(kOptions, rt::CtlGroup, "&Options", 6, 90, 248, 40),
      Control(kShortEntry, rt::CtlEntry, "", 14, 106, 100, 12, kOptions),
      Control(kNotes, rt::CtlText, "", 120, 104, 128, 22, kOptions),
      Control(kSave, rt::CtlButton, "&Save", 150, 170, 50, 14),
      Control(kQuit, rt::CtlButton, "&Quit", 204, 170, 50, 14),
      Control(kPanel, rt::CtlPanel, "", 6, 136, 120, 28),
  };
  window.controls[1].required = true;
  window.controls[2].skip = true;
  return window;
}

// The window behind: its button fills its left edge, its entry and list sit at its right, all
// clear of the window or message box in front, which the display centres over it.
constexpr std::int32_t kBehindButton = 1;
constexpr std::int32_t kBehindEntry = 2;
constexpr std::int32_t kBehindList = 3;
inline rt::WindowDefinition BehindWindow() {
  rt::WindowDefinition window{.module = "contract",
                              .label = "BEHIND",
                              .caption = "Behind",
                              .font = "MS Sans Serif",
                              .fontSize = 8,
                              .width = 400,
                              .height = 160};
  window.controls = {Control(kBehindButton, rt::CtlButton, "&Behind", 8, 8, 50, 144),
                     Control(kBehindEntry, rt::CtlEntry, "", 300, 8, 90, 12),
                     Control(kBehindList, rt::CtlList, "", 300, 110, 90, 42)};
  return window;
}

inline rt::WindowDefinition FrontWindow() {
  rt::WindowDefinition window{.module = "contract",
                              .label = "FRONT",
                              .caption = "Front",
                              .font = "MS Sans Serif",
                              .fontSize = 8,
                              .width = 100,
                              .height = 40};
  window.controls = {Control(1, rt::CtlButton, "&Front", 25, 13, 50, 14)};
  return window;
}

}  // namespace contract
