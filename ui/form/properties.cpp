/*
 * Forwards each read and write to the control with that identifier in FormWindow::current(). With
 * no current window, or no such control, NoSuchControl carries the requested identifier.
 */
#include "ui/form/properties.h"

#include "ui/form/form_window.h"

#include <string>

namespace ui {

NoSuchControl::NoSuchControl(ControlId id)
    : std::runtime_error("no control with identifier " + std::to_string(id)) {}

Value readProperty(ControlId control, Property property) {
    FormWindow* window = FormWindow::current();
    if (!window) {
        throw NoSuchControl(control);
    }
    return window->control(control).read(property);
}

void writeProperty(ControlId control, Property property, const Value& value) {
    FormWindow* window = FormWindow::current();
    if (!window) {
        throw NoSuchControl(control);
    }
    window->control(control).write(property, value);
}

} // namespace ui
