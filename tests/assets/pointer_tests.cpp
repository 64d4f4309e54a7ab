// The pointer (pointer.cur): a yellow hand pointing up, its fingertip the hot spot.
#include "tests/assets/asset_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using assettest::Pixel;

// The hot spot is column 6 of the top row. A cursor's directory entry stores it in the planes and
// bit-count fields, hence the field names below.
constexpr int hotSpotX = 6;
constexpr int hotSpotY = 0;

TEST(Assets, CursorHasOne32x32ImageWithTheHotSpotAtTheFingertip) {
    const auto file = assettest::readIconFile(assettest::assetPath("pointer.cur"));
    // Type 2 marks a cursor file, where an icon file has type 1.
    EXPECT_EQ(file.type, 2);
    ASSERT_EQ(file.images.size(), 1u);
    const auto& image = file.images[0];
    EXPECT_EQ(image.entryWidth, 32);
    EXPECT_EQ(image.entryHeight, 32);
    EXPECT_EQ(image.paletteColours, 0);
    EXPECT_EQ(image.planesOrHotSpotX, hotSpotX);
    EXPECT_EQ(image.bitsOrHotSpotY, hotSpotY);
    EXPECT_EQ(image.bitmapWidth, 32);
    EXPECT_EQ(image.bitmapHeight, 64) << "colour rows plus mask rows";
    // A 32-pixel mask row is 4 bytes, so 40 + 4096 + 128 = 4264.
    EXPECT_EQ(image.byteCount, 40u + 32 * 32 * 4 + 32 * 4);
    // 22 = the 6-byte header plus one 16-byte directory entry.
    EXPECT_EQ(image.offset, 22u);
    EXPECT_EQ(file.fileBytes, 22u + image.byteCount);
}

TEST(Assets, CursorShowsAYellowHandOutlinedInBlackOnTransparency) {
    const auto file = assettest::readIconFile(assettest::assetPath("pointer.cur"));
    ASSERT_EQ(file.images.size(), 1u);
    const auto& image = file.images[0];
    const auto& hand = image.picture;
    for (std::size_t i = 0; i < hand.pixels.size(); ++i) {
        // The AND mask must be set exactly where alpha is 0, and nowhere else.
        ASSERT_EQ(image.maskedOut[i], hand.pixels[i].a == 0) << "mask bit set where transparent";
    }
    const Pixel tip = hand.at(hotSpotX, hotSpotY);
    EXPECT_GE(tip.a, 200) << "the fingertip is on the hot spot";
    EXPECT_LT(std::max({tip.r, tip.g, tip.b}), 60) << "drawn by the black outline";
    // In the top row, every column more than 2 away from the hot spot must be nearly transparent.
    for (int x = 0; x < hand.width; ++x) {
        if (std::abs(x - hotSpotX) > 2) {
            EXPECT_LT(hand.at(x, 0).a, 64)
                << "only the raised finger reaches the top, column " << x;
        }
    }
    EXPECT_EQ(hand.at(hand.width - 1, 0).a, 0);
    EXPECT_EQ(hand.at(0, 0).a, 0);
    // Only this exact opaque yellow counts as the hand's fill.
    const long yellow = std::count_if(hand.pixels.begin(), hand.pixels.end(), [](const Pixel& p) {
        return p.r == 251 && p.g == 243 && p.b == 4 && p.a == 255;
    });
    const long black = std::count_if(hand.pixels.begin(), hand.pixels.end(), [](const Pixel& p) {
        return std::max({p.r, p.g, p.b}) < 60 && p.a == 255;
    });
    EXPECT_GT(yellow, 250) << "a filled hand";
    EXPECT_GT(black, 60) << "with an outline";
    const long clear = std::count_if(hand.pixels.begin(), hand.pixels.end(),
                                     [](const Pixel& p) { return p.a == 0; });
    EXPECT_GT(clear, 300) << "on a transparent background";
}

} // namespace
