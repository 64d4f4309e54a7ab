#pragma once
// What screen readers learn of the main window's controls through the accessibility tree.

#include "ui/form_data/control_ids.h"

#include <functional>

class QWidget;

namespace ui {

// Gives every control of the main window its accessible name and description; widgetOf gives
// the widget that shows a control. The window passes its own lookup, so that this layer, below
// the window, needs nothing else of it.
void describeForAccessibility(const std::function<QWidget*(ControlId)>& widgetOf);

} // namespace ui
