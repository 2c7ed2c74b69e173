#pragma once
// Stored window definitions, as programs register them with the runtime and as display drivers
// lay them out. Positions and sizes are in dialog units of the window's font: a horizontal unit is
// a quarter of the font's average character width, a vertical unit an eighth of its height.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rt {

// The runtime's control type codes (PropControlType).
enum ControlType : std::int32_t {
  CtlPrompt = 1,  // a fixed label; its Alt letter moves the focus to the next control
  CtlEntry = 8,   // a one-line text entry bound to a variable
  CtlButton = 12,
  CtlGroup = 13,  // a captioned frame around other controls
  CtlList = 14,   // rows of text, one selectable; its text holds column headings ('\t' apart)
  CtlText = 17,   // a multi-line text editor
  CtlSheet = 37,  // a set of tabs; selecting another tab retargets the toolbar
  CtlTab = 38,    // one tab of a sheet
  CtlPanel = 39,  // a plain area that holds other controls
};

// The window edges a control keeps its distance to as the window is resized, a sum of these.
// Held to both edges of a direction, a control stretches with the window; to one, it moves with
// that edge; to neither, it keeps its place in the middle.
enum Anchor : std::uint8_t {
  AnchorLeft = 1,
  AnchorTop = 2,
  AnchorRight = 4,
  AnchorBottom = 8,
};

struct ControlDefinition {
  std::int32_t number = 0;  // numbered within the window, from 1
  std::int32_t type = CtlButton;
  std::string text;  // "&" marks the letter that Alt presses
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t parent = 0;  // the control that holds this one; 0 = the window
  std::string font;         // empty = the window's font
  std::string icon;         // name of an icon among the program's resources; empty = none
  bool required = false;    // an entry that rejects an empty value when the form is completed
  bool skip = false;        // left out of the Tab order and keeps the focus where it is when
                            // pressed, as toolbar buttons do
  bool readOnly = false;    // an entry or text shows its value and takes no typing; a list shows
                            // its selection and takes no choice
  bool immediate = false;   // an entry that reports each change as the user types, not only when
                            // it is left
  std::uint8_t anchors = AnchorLeft | AnchorTop;  // where it goes as the window is resized
};

struct WindowDefinition {
  std::string module;
  std::string label;
  std::string caption;
  std::string font;
  std::int32_t fontSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::span<const std::uint8_t> wallpaper;  // a Windows BMP file's bytes; empty = none
  std::vector<ControlDefinition> controls;
};

}  // namespace rt
