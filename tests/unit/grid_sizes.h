#pragma once
// The four grid sizes as a person picks them in the size selector, written down once for every
// test that needs them: what each size shows (the line height that the face gives each size's font
// is the platform's: form_face.h). The tests compare the program against these values, never
// against its own tables.

#include <QRect>
#include <vector>

namespace testing_support {

struct GridSizeCase {
    int item;     // the size selector's item
    int n;        // cells per row and per column
    int cellSize; // pixels; n * cellSize = 540
    int fontPoints;
    int fontPixels; // the character height at 96 dots per inch: points * 96 / 72, rounded
    std::vector<int> highlighted;
};

inline const GridSizeCase gridSizes[] = {
    {0, 3, 180, 120, 160, {5}},
    {1, 4, 135, 80, 107, {6, 7, 10, 11}},
    {2, 5, 108, 60, 80, {13}},
    {3, 6, 90, 45, 60, {15, 16, 21, 22}},
};

// The small cells' own font before any size is picked: 9 points, 12 pixels, and a line of 12.
inline constexpr int formSmallCellPoints = 9;
inline constexpr int formSmallCellPixels = 12;

// The grid's top-left corner in its panel, the same for every size.
inline constexpr int gridOrigin = 15;

// Where cell k stands at size `size`: row by row from the grid's corner.
inline QRect cellPlace(const GridSizeCase& size, int k) {
    const int row = (k - 1) / size.n;
    const int column = (k - 1) % size.n;
    return {gridOrigin + column * size.cellSize, gridOrigin + row * size.cellSize, size.cellSize,
            size.cellSize};
}

// The highlight colour of the grid's centre: red 128, green 160, blue 128.
inline constexpr int highlightColour = 128 + 160 * 256 + 128 * 65536;

} // namespace testing_support
