/*
 * Turns a control definition into the widget class for its type, handing the definition and the
 * place on unchanged. The caller sees only the QtControl interface.
 */
#include "runtime/display/qt/make_control.h"

#include "runtime/display/qt/qt_button.h"
#include "runtime/display/qt/qt_entry.h"
#include "runtime/display/qt/qt_group.h"
#include "runtime/display/qt/qt_list.h"
#include "runtime/display/qt/qt_panel.h"
#include "runtime/display/qt/qt_prompt.h"
#include "runtime/display/qt/qt_sheet.h"
#include "runtime/display/qt/qt_tab.h"
#include "runtime/display/qt/qt_text.h"

namespace rt::display {

// The caller owns the control. A QtButton is also a Qt child of place.parent, which deletes its
// children, so the button must go before that parent or it is deleted twice.
std::unique_ptr<QtControl> MakeQtControl(const ControlDefinition& definition,
                                         const QtControlPlace& place) {
  switch (definition.type) {
    case CtlPrompt:
      return std::make_unique<QtPrompt>(definition, place);
    case CtlEntry:
      return std::make_unique<QtEntry>(definition, place);
    case CtlButton:
      return std::make_unique<QtButton>(definition, place);
    case CtlGroup:
      return std::make_unique<QtGroup>(definition, place);
    case CtlList:
      return std::make_unique<QtList>(definition, place);
    case CtlText:
      return std::make_unique<QtText>(definition, place);
    case CtlSheet:
      return std::make_unique<QtSheet>(definition, place);
    case CtlTab:
      return std::make_unique<QtTab>(definition, place);
    case CtlPanel:
      return std::make_unique<QtPanel>(definition, place);
    default:
      // A type without a case above ends here, so the caller must check for null.
      return nullptr;
  }
}

}  // namespace rt::display
