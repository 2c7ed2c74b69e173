/*
 * One switch on the definition's type picks the control class, and the chosen constructor receives
 * the definition and the place unchanged. The caller owns the result. A new kind of control needs
 * its own case here together with the include of its class, or it falls through to the default
 * branch.
 */
#include "runtime/display/desktop/make_control.h"

#include "runtime/display/desktop/desktop_button.h"
#include "runtime/display/desktop/desktop_entry.h"
#include "runtime/display/desktop/desktop_group.h"
#include "runtime/display/desktop/desktop_list.h"
#include "runtime/display/desktop/desktop_panel.h"
#include "runtime/display/desktop/desktop_prompt.h"
#include "runtime/display/desktop/desktop_sheet.h"
#include "runtime/display/desktop/desktop_tab.h"
#include "runtime/display/desktop/desktop_text.h"

namespace rt::display {

std::unique_ptr<DesktopControl> MakeControl(const ControlDefinition& definition,
                                            const ControlPlace& place) {
  switch (definition.type) {
    case CtlPrompt:
      return std::make_unique<DesktopPrompt>(definition, place);
    case CtlEntry:
      return std::make_unique<DesktopEntry>(definition, place);
    case CtlButton:
      return std::make_unique<DesktopButton>(definition, place);
    case CtlGroup:
      return std::make_unique<DesktopGroup>(definition, place);
    case CtlList:
      return std::make_unique<DesktopList>(definition, place);
    case CtlText:
      return std::make_unique<DesktopText>(definition, place);
    case CtlSheet:
      return std::make_unique<DesktopSheet>(definition, place);
    case CtlTab:
      return std::make_unique<DesktopTab>(definition, place);
    case CtlPanel:
      return std::make_unique<DesktopPanel>(definition, place);
    // An unlisted type is an ordinary outcome, not an error, so a caller has to test the pointer
    // before it uses the control.
    default:
      return nullptr;
  }
}

}  // namespace rt::display
