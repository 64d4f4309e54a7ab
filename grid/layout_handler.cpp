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
    // One loop per property over the grid's cells, in this order, as the behaviour is defined:
    // each write takes effect at once and the next finds what it left, so the order is part of
    // it. The font comes after the height because an edit box too low for its font grows to fit
    // when its font is written (edit_box.cpp); written before, the height would shrink it again.
    // The size's cells are shown before the others are hidden, then emptied and coloured in place.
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
