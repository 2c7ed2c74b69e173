/*
 * Turns a control definition into a live control object by switching on its type and handing both
 * arguments unchanged to the matching class's constructor. The caller owns the result through the
 * base pointer, which works because Win32Control's destructor is virtual.
 */
#include "runtime/display/win32/make_control.h"

#include "runtime/display/win32/win32_button.h"
#include "runtime/display/win32/win32_entry.h"
#include "runtime/display/win32/win32_group.h"
#include "runtime/display/win32/win32_list.h"
#include "runtime/display/win32/win32_panel.h"
#include "runtime/display/win32/win32_prompt.h"
#include "runtime/display/win32/win32_sheet.h"
#include "runtime/display/win32/win32_tab.h"
#include "runtime/display/win32/win32_text.h"

namespace rt::display {

std::unique_ptr<Win32Control> MakeControl(const ControlDefinition& definition,
                                          const ControlSetting& setting) {
  switch (definition.type) {
    case CtlPrompt:
      return std::make_unique<Win32Prompt>(definition, setting);
    case CtlEntry:
      return std::make_unique<Win32Entry>(definition, setting);
    case CtlButton:
      return std::make_unique<Win32Button>(definition, setting);
    case CtlGroup:
      return std::make_unique<Win32Group>(definition, setting);
    case CtlList:
      return std::make_unique<Win32List>(definition, setting);
    case CtlText:
      return std::make_unique<Win32Text>(definition, setting);
    case CtlSheet:
      return std::make_unique<Win32Sheet>(definition, setting);
    case CtlTab:
      return std::make_unique<Win32Tab>(definition, setting);
    case CtlPanel:
      return std::make_unique<Win32Panel>(definition, setting);
    // A type without a case gives null, so test the result before use. A non-null result does not
    // prove that a system window exists: Create returns quietly when CreateWindowExW fails, which
    // leaves Window() null.
    default:
      return nullptr;
  }
}

}  // namespace rt::display
