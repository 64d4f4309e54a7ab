/*
 * Carries out the handler operations. Message boxes, window destruction and focus go through
 * FormWindow::current() and do less, or nothing, when there is no current window. Pauses,
 * conversions between numbers and text, and text comparison work on their own.
 */
#include "operations/operations.h"

#include "operations/c_locale_number.h"
#include "operations/message_box.h"
#include "operations/pause.h"
#include "ui/form/form_window.h"
#include "ui/form/window_widget.h"

#include <algorithm>
#include <string>

namespace operations {

int messageBox(const ui::Text& text, int buttonSet, const std::optional<ui::Text>& caption,
               ui::ControlId owner) {
    ui::FormWindow* window = ui::FormWindow::current();
    // Any nonzero owner id puts the box on the current window's widget; the id's value is not used
    // beyond that.
    QWidget* ownerWidget = owner != 0 && window ? &window->windowWidget() : nullptr;
    return showMessageBox(text, buttonSet, caption, ownerWidget);
}

void destroyWindow(ui::ControlId window) {
    ui::FormWindow* current = ui::FormWindow::current();
    // Only an id equal to the window record's id asks for destruction; any other id does nothing.
    if (current && window == ui::windowRecord().id) {
        current->requestDestroy();
    }
}

void setFocus(ui::ControlId control) {
    if (ui::FormWindow* window = ui::FormWindow::current()) {
        window->giveFocus(control);
    }
}

void sleepMs(int milliseconds) {
    pause(milliseconds);
}

ui::Text toText(int number) {
    return std::to_string(number);
}

// Numbers are written and read in the C locale, whatever locale the user runs in.
ui::Text toText(double number) {
    return writeInCLocale(number);
}

double toNumber(std::string_view text) {
    // For example, a view over "12.5x" gives 12.5. The copy also keeps strtod from reading past
    // the end of the view.
    const std::string terminated(text); // strtod needs the NUL that a view lacks
    return strtodInCLocale(terminated.c_str());
}

int compareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When the common prefix is equal, length decides: "ab" sorts before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace operations
