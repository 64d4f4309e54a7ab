#pragma once
// What a control needs of the window that holds it: to raise one of its events there, and to find
// the control under the pointer while a drag goes on. The main window (ui/form/form_window.h)
// implements it; the controls know no more of the window.

#include "ui/form_data/control_ids.h"
#include "ui/form_data/control_kinds.h"

class QPoint;

namespace ui {

class Control;

class ControlHost {
public:
    // Runs the handler bound to a control's event, if there is one.
    virtual void raise(ControlId control, Event event, EventArgs args) = 0;
    // The topmost control on screen under a point of the screen, or nullptr.
    virtual Control* controlAt(const QPoint& globalPosition) const = 0;

protected:
    ControlHost() = default;
    virtual ~ControlHost() = default;
    ControlHost(const ControlHost&) = default;
    ControlHost& operator=(const ControlHost&) = default;
};

} // namespace ui
