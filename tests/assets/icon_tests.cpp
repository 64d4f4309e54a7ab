// The window icon (icon.ico) and the desktop menu icons (hicolor/NxN.png): one 3 x 3 number grid.
#include "tests/assets/asset_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using assettest::Picture;
using assettest::Pixel;

// Image sizes in the order of icon.ico's directory entries, largest first; the directory test
// checks entry i against iconSizes[i].
constexpr std::array<int, 5> iconSizes{128, 96, 64, 48, 32};
// Each size N is read from hicolor/NxN.png.
constexpr std::array<int, 9> menuIconSizes{16, 22, 24, 32, 48, 64, 128, 192, 512};

// The red test takes a range of reds, while a cell's white must be exactly 253 grey; ink is any
// pixel whose brightest channel is below 110.
bool isRed(const Pixel& p) {
    return p.r > 180 && p.g < 80 && p.b < 80;
}
bool isCellWhite(const Pixel& p) {
    return p.r == 253 && p.g == 253 && p.b == 253;
}
bool isInk(const Pixel& p) {
    return std::max({p.r, p.g, p.b}) < 110;
}

// Runs of consecutive indices for which `isLine` holds: the red lines across the picture.
std::vector<std::pair<int, int>> runs(int count, const auto& isLine) {
    // Each pair holds the first and last index of a run, both inclusive. For example, when isLine
    // holds at 0, 1, 5, 6 and 7, the result is {(0,1), (5,7)}.
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < count; ++i) {
        if (!isLine(i)) {
            continue;
        }
        if (!found.empty() && found.back().second == i - 1) {
            found.back().second = i;
        } else {
            found.emplace_back(i, i);
        }
    }
    return found;
}

// Finds the red frame and the two red separators in each direction, then checks each of the
// nine cells: near-white with black ink, and the "1" (top-left) the lightest of the digits.
void expectNumberGrid(const Picture& picture) {
    const int n = picture.width;
    ASSERT_EQ(picture.height, n);
    // A row or column counts as a line when at least nine tenths of its n pixels are red. For n =
    // 32: 29 red gives 290 >= 288, which passes; 28 red gives 280, which fails.
    auto mostlyRed = [&](int count) { return count * 10 >= n * 9; };
    const auto rows = runs(n, [&](int y) {
        int red = 0;
        for (int x = 0; x < n; ++x) {
            red += isRed(picture.at(x, y)) ? 1 : 0;
        }
        return mostlyRed(red);
    });
    const auto columns = runs(n, [&](int x) {
        int red = 0;
        for (int y = 0; y < n; ++y) {
            red += isRed(picture.at(x, y)) ? 1 : 0;
        }
        return mostlyRed(red);
    });
    // The frame's two edges and the two separators make four runs in each direction.
    ASSERT_EQ(rows.size(), 4u) << "a frame and two separators across";
    ASSERT_EQ(columns.size(), 4u) << "a frame and two separators down";
    // The frame's outer edges must lie on the picture's border.
    EXPECT_EQ(rows.front().first, 0);
    EXPECT_EQ(rows.back().second, n - 1);
    EXPECT_EQ(columns.front().first, 0);
    EXPECT_EQ(columns.back().second, n - 1);

    std::array<int, 9> ink{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE("cell row " + std::to_string(row) + " column " + std::to_string(column));
            int white = 0;
            int red = 0;
            int& dark = ink[static_cast<std::size_t>(row * 3 + column)];
            // The cell's inside starts one past the end of the run above and stops, exclusively,
            // at the first row of the run below; columns work the same way.
            const int top = rows[static_cast<std::size_t>(row)].second + 1;
            const int bottom = rows[static_cast<std::size_t>(row) + 1].first;
            const int left = columns[static_cast<std::size_t>(column)].second + 1;
            const int right = columns[static_cast<std::size_t>(column) + 1].first;
            // Each cell must be at least a quarter of the side, so no separator may squeeze a
            // cell.
            EXPECT_GE(bottom - top, n / 4) << "cells share the picture evenly";
            EXPECT_GE(right - left, n / 4);
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    white += isCellWhite(picture.at(x, y)) ? 1 : 0;
                    red += isRed(picture.at(x, y)) ? 1 : 0;
                    dark += isInk(picture.at(x, y)) ? 1 : 0;
                }
            }
            const int area = (bottom - top) * (right - left);
            EXPECT_EQ(red, 0);
            // More than a third of the cell must be exact cell white, and more than a twelfth must
            // be ink.
            EXPECT_GT(white * 3, area) << "a near-white cell";
            EXPECT_GT(dark * 12, area) << "a bold digit";
        }
    }
    // Ink amounts are compared only for sizes of 32 and up. min_element returns the first minimum,
    // so a tie still passes when cell 0 is among the least.
    if (n >= 32) {
        EXPECT_EQ(std::min_element(ink.begin(), ink.end()) - ink.begin(), 0)
            << "the top-left digit, 1, has the least ink";
    }
}

TEST(Assets, IconDirectoryListsFiveTrueColourImagesLargestFirst) {
    const auto file = assettest::readIconFile(assettest::assetPath("icon.ico"));
    EXPECT_EQ(file.type, 1);
    ASSERT_EQ(file.images.size(), iconSizes.size());
    // An icon file starts with a 6-byte header and one 16-byte directory entry per image, so the
    // first image starts at 6 + 16 * 5 = 86.
    std::uint32_t expectedOffset = 6 + 16 * static_cast<std::uint32_t>(iconSizes.size());
    for (std::size_t i = 0; i < iconSizes.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const auto& image = file.images[i];
        EXPECT_EQ(image.entryWidth, iconSizes[i]);
        EXPECT_EQ(image.entryHeight, iconSizes[i]);
        EXPECT_EQ(image.paletteColours, 0);
        EXPECT_EQ(image.planesOrHotSpotX, 1);
        EXPECT_EQ(image.bitsOrHotSpotY, 32);
        EXPECT_EQ(image.bitmapWidth, iconSizes[i]);
        EXPECT_EQ(image.bitmapHeight, 2 * iconSizes[i]) << "colour rows plus mask rows";
        EXPECT_EQ(image.bitmapCompression, 0);
        // Mask rows hold one bit per pixel, padded to whole 4-byte words. At 48 pixels, (48 + 31)
        // / 32 * 4 = 8 bytes per row, so byteCount = 40 + 48*48*4 + 8*48 = 9640.
        const auto maskBytes = static_cast<std::uint32_t>((iconSizes[i] + 31) / 32 * 4);
        const auto side = static_cast<std::uint32_t>(iconSizes[i]);
        EXPECT_EQ(image.byteCount, 40 + side * side * 4 + maskBytes * side);
        EXPECT_EQ(image.offset, expectedOffset) << "images follow each other without gaps";
        // Each image must start where the previous one ended, and the file must end exactly after
        // the last image.
        expectedOffset += image.byteCount;
    }
    EXPECT_EQ(file.fileBytes, expectedOffset);
}

TEST(Assets, IconImagesAreFullyOpaque) {
    const auto file = assettest::readIconFile(assettest::assetPath("icon.ico"));
    for (const auto& image : file.images) {
        SCOPED_TRACE("image of " + std::to_string(image.entryWidth));
        EXPECT_TRUE(std::all_of(image.picture.pixels.begin(), image.picture.pixels.end(),
                                [](const Pixel& p) { return p.a == 255; }));
        // No AND-mask bit may be set, which matches the all-opaque alpha.
        EXPECT_EQ(std::count(image.maskedOut.begin(), image.maskedOut.end(), true), 0);
    }
}

TEST(Assets, IconImagesShowTheNumberGrid) {
    const auto file = assettest::readIconFile(assettest::assetPath("icon.ico"));
    for (const auto& image : file.images) {
        SCOPED_TRACE("image of " + std::to_string(image.entryWidth));
        expectNumberGrid(image.picture);
    }
}

TEST(Assets, MenuIconsAreOpaqueNumberGridsOfTheirSize) {
    // Each menu icon must be exactly its nominal square size, fully opaque, and must pass the same
    // grid check as the icon.ico images.
    for (const int size : menuIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        SCOPED_TRACE(name);
        const Picture picture = assettest::readPng(assettest::assetPath("hicolor/" + name));
        ASSERT_EQ(picture.width, size);
        ASSERT_EQ(picture.height, size);
        EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                [](const Pixel& p) { return p.a == 255; }));
        expectNumberGrid(picture);
    }
}

} // namespace
