#include "grid/layout_handler.h"

#include "ui/form/properties.h"
#include "ui/form_data/number_grid.h"

namespace grid {

using namespace ui;

void layOutGrid() {
    const auto size = gridSizeFor(readProperty(组合框1, Property::CurrentItem).integer());
    if (!size) {
        return;
    }
    const int n = size->n;
    const int s = size->cellSize;
    const int count = n * n;
    // Property by property, each over every cell before the next, in this order: each write takes
    // effect at once and the window may paint between two of them, so the order is what can be
    // seen to happen (the cells take their size where they stand, then move, then grow their
    // digits). The font comes after the size because an edit box too low for its font grows to
    // fit it when the font is written (edit_box.cpp), and a later size would undo that. The cells
    // of the size are shown before those of a larger grid are hidden, and emptied once in place.
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Width, s);
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Height, s);
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Left, gridOrigin + (k - 1) % n * s);
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Top, gridOrigin + (k - 1) / n * s);
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::FontSize, size->fontSize);
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Visible, true);
    }
    for (int k = count + 1; k <= cellCount; ++k) {
        writeProperty(cell(k), Property::Visible, false);
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::Text, "");
    }
    for (int k = 1; k <= count; ++k) {
        writeProperty(cell(k), Property::TextColour,
                      static_cast<std::int32_t>(isHighlighted(k, n) ? highlightColour : 0));
    }
}

} // namespace grid
