#pragma once
// Makes the Qt control of a definition's kind; null for a kind the Qt display does not know.

#include <memory>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

std::unique_ptr<QtControl> MakeQtControl(const ControlDefinition& definition,
                                         const QtControlPlace& place);

}  // namespace rt::display
