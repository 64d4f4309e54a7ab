/*
 * Tests the decoding of icon and cursor files and the choice of a window icon. Bitmap entries of
 * 32, 24, 8, 4 and 1 bits a pixel are made by the fixture, wrapped in a file of one entry and
 * compared byte for byte with the expected RGBA. Another test mixes a PNG entry with a bitmap and
 * reads the directory fields once as an icon file (type 1) and once as a cursor file (type 2). The
 * last test runs chooseWindowIcon over lists of images.
 */
#include "ui/pictures/icon_file.h"

#include "icon_fixture.h"
#include "png_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pictures {
namespace {

using fixtures::encodeIconBitmap;
using fixtures::encodeIconFile;
using fixtures::IconBitmapPicture;
using fixtures::IconFileEntry;

// Type 1 is read as an icon file, as ReadsPngEntriesAndDirectoryFields shows; the directory claims
// 3 x 2, which matches every BitmapCase picture.
std::vector<std::uint8_t> iconWith(std::vector<std::uint8_t> data) {
    return encodeIconFile(1, {{.width = 3, .height = 2, .data = std::move(data)}});
}

// expectedRgba holds four bytes a pixel, red, green, blue, alpha, in the same order as the
// picture's pixels.
struct BitmapCase {
    const char* name;
    IconBitmapPicture picture;
    std::vector<std::uint8_t> expectedRgba;
};

// gtest uses this to print a parameter, so a failing case shows its name and not raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* out) {
    *out << c.name;
}

class IconBitmapTest : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(IconBitmapTest, DecodesColoursAndTransparency) {
    const BitmapCase& c = GetParam();
    const auto images = decodeIconFile(iconWith(encodeIconBitmap(c.picture)));
    ASSERT_TRUE(images.has_value());
    ASSERT_EQ(images->size(), 1u);
    EXPECT_EQ(images->front().width, c.picture.width);
    EXPECT_EQ(images->front().height, c.picture.height);
    EXPECT_EQ(images->front().image.rgba, c.expectedRgba);
}

// 3 x 2 pictures: odd widths make every row need padding, and the two rows differ, so rows
// read in the wrong order or with the wrong stride show.
const std::vector<std::uint32_t> kPalette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// true marks a pixel the mask makes transparent: in the 24-bit case pixels 1 and 5 get alpha 0.
const std::vector<bool> kMask{false, true, false, false, false, true};
// In the first case the colours are 0xAARRGGBB and the alpha wins over the mask: pixel 1 keeps
// alpha 0x80 though masked, and pixel 2 has alpha 0 though not masked. FourBitPalette has no mask,
// so every pixel is opaque. In OneBitPalette index 1 is white.
INSTANTIATE_TEST_SUITE_P(
    Depths, IconBitmapTest,
    ::testing::Values(
        BitmapCase{"ThirtyTwoBitsUseAlphaNotMask",
                   {3,
                    2,
                    32,
                    {},
                    {0xFF102030, 0x80405060, 0x00708090, 0x01A0B0C0, 0xFFD0E0F0, 0xFF000000},
                    kMask},
                   {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0x70, 0x80, 0x90, 0x00,
                    0xA0, 0xB0, 0xC0, 0x01, 0xD0, 0xE0, 0xF0, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
        // Old icons: the alpha bytes are all zero and the mask decides.
        BitmapCase{
            "ThirtyTwoBitsWithoutAlphaUseMask",
            {3, 2, 32, {}, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000}, kMask},
            {0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 0,   0x70, 0x80, 0x90, 255,
             0xA0, 0xB0, 0xC0, 255, 0xD0, 0xE0, 0xF0, 255, 0x00, 0x00, 0x00, 0}},
        BitmapCase{
            "TwentyFourBits",
            {3, 2, 24, {}, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000}, kMask},
            {0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 0,   0x70, 0x80, 0x90, 255,
             0xA0, 0xB0, 0xC0, 255, 0xD0, 0xE0, 0xF0, 255, 0x00, 0x00, 0x00, 0}},
        BitmapCase{"EightBitPalette",
                   {3, 2, 8, kPalette, {1, 2, 3, 0, 1, 2}, kMask},
                   {255, 0, 0, 255, 0,   255, 0, 0,   0, 0,   255, 255,
                    0,   0, 0, 255, 255, 0,   0, 255, 0, 255, 0,   0}},
        BitmapCase{"FourBitPalette",
                   {3, 2, 4, kPalette, {3, 2, 1, 1, 0, 3}, {}},
                   {0,   0, 255, 255, 0, 255, 0, 255, 255, 0, 0,   255,
                    255, 0, 0,   255, 0, 0,   0, 255, 0,   0, 255, 255}},
        BitmapCase{"OneBitPalette",
                   {3, 2, 1, {0x000000, 0xFFFFFF}, {1, 0, 1, 0, 1, 1}, kMask},
                   {255, 255, 255, 255, 0,   0,   0,   0,   255, 255, 255, 255,
                    0,   0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 0}}),
    [](const auto& info) { return info.param.name; });

// The PNG entry claims 32 bits and one plane; the bitmap claims 16 colours, 6 and 1. The same two
// entries are written as type 1 and then as type 2.
TEST(IconFile, ReadsPngEntriesAndDirectoryFields) {
    const auto png = fixtures::encodeRgbaPng(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    const auto bitmap =
        encodeIconBitmap({2, 2, 32, {}, std::vector<std::uint32_t>(4, 0xFF00FF00), {}});
    const std::vector<IconFileEntry> entries{{.width = 2,
                                              .height = 1,
                                              .colourCount = 0,
                                              .planesOrHotspotX = 1,
                                              .bitCountOrHotspotY = 32,
                                              .data = png},
                                             {.width = 2,
                                              .height = 2,
                                              .colourCount = 16,
                                              .planesOrHotspotX = 6,
                                              .bitCountOrHotspotY = 1,
                                              .data = bitmap}};

    const auto icon = decodeIconFile(encodeIconFile(1, entries));
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->size(), 2u);
    EXPECT_EQ((*icon)[0].image.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ((*icon)[1].colourCount, 16);
    EXPECT_EQ((*icon)[1].hotspotX, 0); // icon files have no hot spot
    EXPECT_EQ((*icon)[1].hotspotY, 0);

    const auto cursor = decodeIconFile(encodeIconFile(2, entries));
    ASSERT_TRUE(cursor.has_value());
    // In a type 2 file the planes and bit-count fields are read as the hot spot, giving 6 and 1.
    EXPECT_EQ((*cursor)[1].hotspotX, 6);
    EXPECT_EQ((*cursor)[1].hotspotY, 1);
    // The 2 x 2 bitmap still decodes to 16 RGBA bytes whichever way its directory fields are read.
    EXPECT_EQ((*cursor)[1].image.rgba.size(), 16u);
}

// Makes a square entry without pixels; the cases differ only in width and colourCount.
IconImage listed(int width, int colourCount) {
    return {.width = width, .height = width, .colourCount = colourCount};
}

TEST(ChooseWindowIcon, TakesTheFirstWideEnoughPaletteImageElseTheLast) {
    struct Case {
        const char* name;
        std::vector<IconImage> images;
        int expectedIndex; // -1: none
    };
    // As the cases show, an image qualifies when its width is exactly 32 and it has at least 16
    // colours. A count of 0 (true colour) never qualifies, and 48 wide fails as well as 16. With
    // nothing qualifying, the last image is taken; an empty list gives nullptr.
    const Case cases[] = {
        // The program's own icon: five true-colour images, so the last one, 32 wide.
        {"TrueColourOnly",
         {listed(128, 0), listed(96, 0), listed(64, 0), listed(48, 0), listed(32, 0)},
         4},
        {"FirstQualifyingWins", {listed(48, 0), listed(32, 16), listed(32, 255), listed(16, 0)}, 1},
        {"TooFewColours", {listed(32, 15), listed(16, 0)}, 1},
        {"WrongWidth", {listed(16, 16), listed(48, 16)}, 1},
        {"Empty", {}, -1},
    };
    for (const Case& c : cases) {
        const IconImage* chosen = chooseWindowIcon(c.images, 32);
        if (c.expectedIndex < 0) {
            EXPECT_EQ(chosen, nullptr) << c.name;
        } else {
            // Pointers are compared, so the result must be the element inside c.images itself and
            // not a copy.
            EXPECT_EQ(chosen, &c.images[static_cast<std::size_t>(c.expectedIndex)]) << c.name;
        }
    }
}

} // namespace
} // namespace pictures
