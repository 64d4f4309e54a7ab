/*
 * Checks the GIF decoder and the header-only screen reader by encoding pictures with the fixture
 * encoder, decoding them again and comparing the fields. threeFrames builds one three-frame
 * picture; most tests start from it and change a single field. filled makes index arrays for whole
 * rectangles. The tests cover control blocks, interlacing, clipping to the screen, the loop flag,
 * reading the screen from a cut-off file and the cap on screen area.
 */
#include "ui/pictures/gif_decoder.h"

#include "gif_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pictures {
namespace {

using fixtures::encodeGif;
using fixtures::GifPicture;
using fixtures::GifPictureFrame;

// Width times height is taken in size_t, so a large picture does not overflow int before the
// vector is sized; 8 x 6 gives 48 copies of index.
std::vector<std::uint8_t> filled(int width, int height, std::uint8_t index) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, index);
}

// Three frames like those of the enter picture: a full first frame, a transparent 1 x 1 hold,
// and a partial frame with its own palette.
GifPicture threeFrames() {
    GifPicture picture{.width = 8,
                       .height = 6,
                       .backgroundIndex = 1,
                       .palette = {0xFFFFFF, 0xE5E5E5, 0x000000, 0xFF8000},
                       .loopCount = 0};
    // Fields left out take the fixture's defaults; left and top are not given, and
    // ReadsScreenAndFrames expects them back as 0.
    picture.frames.push_back(
        {.width = 8, .height = 6, .indices = filled(8, 6, 1), .delayCentiseconds = 4});
    // Its one pixel uses the transparent index, so the decoder must report transparentIndex 3 for
    // this frame and not lose the frame.
    picture.frames.push_back(
        {.width = 1, .height = 1, .indices = {3}, .transparentIndex = 3, .delayCentiseconds = 4});
    // With a local palette of two entries, index 1 means 0xE51234 in this frame, not the global
    // grey; transparent index 0 hides the three pixels that use it.
    picture.frames.push_back({.left = 2,
                              .top = 1,
                              .width = 3,
                              .height = 2,
                              .indices = {0, 1, 0, 1, 0, 1},
                              .transparentIndex = 0,
                              .delayCentiseconds = 0,
                              .disposal = 2,
                              .localPalette = {0x123456, 0xE51234}});
    return picture;
}

// Decoded colours gain an opaque alpha byte: the global 0xE5E5E5 comes back as 0xFFE5E5E5 in
// frames 0 and 1, while frame 2 reads index 1 from its own palette.
TEST(GifDecoder, ReadsScreenAndFrames) {
    const auto animation = decodeGif(encodeGif(threeFrames()));
    ASSERT_TRUE(animation.has_value());
    EXPECT_EQ(animation->width, 8);
    EXPECT_EQ(animation->height, 6);
    EXPECT_EQ(animation->backgroundIndex, 1);
    EXPECT_TRUE(animation->loops);
    ASSERT_EQ(animation->frames.size(), 3u);

    struct Expected {
        int left, top, width, height, transparentIndex, delay, disposal;
        std::uint32_t colour1;
    };
    // A transparentIndex of -1 marks a frame without a transparent colour.
    const Expected expected[] = {{0, 0, 8, 6, -1, 4, 1, 0xFFE5E5E5},
                                 {0, 0, 1, 1, 3, 4, 1, 0xFFE5E5E5},
                                 {2, 1, 3, 2, 0, 0, 2, 0xFFE51234}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GifFrame& frame = animation->frames[i];
        const Expected& e = expected[i];
        EXPECT_EQ(frame.left, e.left);
        EXPECT_EQ(frame.top, e.top);
        EXPECT_EQ(frame.width, e.width);
        EXPECT_EQ(frame.height, e.height);
        EXPECT_EQ(frame.transparentIndex, e.transparentIndex);
        EXPECT_EQ(frame.delayCentiseconds, e.delay);
        EXPECT_EQ(frame.disposal, e.disposal);
        EXPECT_EQ(frame.palette[1], e.colour1);
        // threeFrames is built again because the decoded animation holds only GifFrame values, not
        // the fixture's frames.
        EXPECT_EQ(frame.indices, threeFrames().frames[i].indices);
    }
    // Entries the local palette of two colours does not list are opaque black.
    EXPECT_EQ(animation->frames[2].palette[2], 0xFF000000u);
    // Entry 3 of the first frame comes from the four-colour global palette, with full alpha added
    // to 0xFF8000.
    EXPECT_EQ(animation->frames[0].palette[3], 0xFFFF8000u);
}

TEST(GifDecoder, AppliesAControlBlockToTheNextFrameOnly) {
    GifPicture picture = threeFrames();
    // Frame 1 is written without a control block, so its fields fall back to no transparency, no
    // delay and disposal 0; that shows the block before frame 0 was not carried over.
    picture.frames[1].controlBlock = false;
    const auto animation = decodeGif(encodeGif(picture));
    ASSERT_TRUE(animation.has_value());
    const GifFrame& bare = animation->frames[1];
    EXPECT_EQ(bare.transparentIndex, -1);
    EXPECT_EQ(bare.delayCentiseconds, 0);
    EXPECT_EQ(bare.disposal, 0);
}

TEST(GifDecoder, UndoesInterlacing) {
    std::vector<std::uint8_t> rows(10);
    // Ten rows give every GIF interlace pass some rows (0 and 8, then 4, then 2 and 6, then the
    // odd rows), so a wrong pass order or step gives a different sequence.
    std::iota(rows.begin(), rows.end(), 0); // one pixel per row, index = row number
    GifPicture picture{
        .width = 1, .height = 10, .palette = std::vector<std::uint32_t>(16, 0), .frames = {}};
    picture.frames.push_back({.width = 1, .height = 10, .indices = rows, .interlaced = true});
    const auto animation = decodeGif(encodeGif(picture));
    ASSERT_TRUE(animation.has_value());
    EXPECT_EQ(animation->frames[0].indices, rows);
}

TEST(GifDecoder, ClipsFramesToTheScreen) {
    GifPicture picture{.width = 4, .height = 3, .palette = {0, 0xFFFFFF}, .frames = {}};
    picture.frames.push_back({.left = 2,
                              .top = 1,
                              .width = 3,
                              .height = 3,
                              .indices = {1, 0, 1, 0, 1, 0, 1, 1, 0},
                              .delayCentiseconds = 7});
    // Left 4 equals the screen width, so no column of this frame falls on the screen.
    picture.frames.push_back({.left = 4,
                              .top = 0,
                              .width = 2,
                              .height = 2,
                              .indices = filled(2, 2, 1),
                              .delayCentiseconds = 9});
    const auto animation = decodeGif(encodeGif(picture));
    ASSERT_TRUE(animation.has_value());
    ASSERT_EQ(animation->frames.size(), 2u);
    const GifFrame& partly = animation->frames[0];
    EXPECT_EQ(partly.width, 2);
    EXPECT_EQ(partly.height, 2);
    // The frame at (2, 1) on a 4 x 3 screen keeps columns 2 and 3 and rows 1 and 2, so from rows
    // {1,0,1} and {0,1,0} only {1,0} and {0,1} remain.
    EXPECT_EQ(partly.indices, (std::vector<std::uint8_t>{1, 0, 0, 1}));
    // Wholly off the screen: no pixels, but its delay still counts.
    const GifFrame& outside = animation->frames[1];
    EXPECT_EQ(outside.width, 0);
    EXPECT_TRUE(outside.indices.empty());
    EXPECT_EQ(outside.delayCentiseconds, 9);
}

TEST(GifDecoder, LoopsOnlyWhenEndlessRepetitionIsAsked) {
    // A loop count of 0 asks for endless repetition; a count of 3 is finite, and nullopt writes no
    // loop count, so neither loops.
    const std::pair<std::optional<int>, bool> cases[] = {
        {0, true}, {3, false}, {std::nullopt, false}};
    for (const auto& [loopCount, loops] : cases) {
        GifPicture picture = threeFrames();
        picture.loopCount = loopCount;
        const auto animation = decodeGif(encodeGif(picture));
        ASSERT_TRUE(animation.has_value());
        EXPECT_EQ(animation->loops, loops) << loopCount.value_or(-1);
    }
}

// The header alone tells the screen, also when the frames that follow are cut off; without a
// whole header (here 6 bytes of signature, 7 of screen, 12 of global palette) there is none.
TEST(GifDecoder, ReadsTheScreenFromTheHeaderAlone) {
    const auto bytes = encodeGif(threeFrames());
    EXPECT_EQ(readGifScreen(bytes), (PictureSize{8, 6}));
    EXPECT_EQ(readGifScreen(std::span(bytes).first(25)), (PictureSize{8, 6}));
    // One byte short of the global palette, so the header is not whole and no size is given.
    EXPECT_FALSE(readGifScreen(std::span(bytes).first(24)).has_value());
    // A run of one repeated byte carries no GIF signature.
    EXPECT_FALSE(readGifScreen(std::vector<std::uint8_t>(100, 0x2C)).has_value());
}

// The screen size is checked before anything is decoded; a tiny frame keeps the file small.
TEST(GifDecoder, CapsTheScreenSize) {
    auto withScreen = [](int width, int height) {
        GifPicture picture{
            .width = width, .height = height, .palette = {0, 0xFFFFFF}, .frames = {}};
        picture.frames.push_back({.width = 1, .height = 1, .indices = {1}});
        return encodeGif(picture);
    };
    // 4096 x 4096 is 16,777,216 pixels, the largest area accepted; one row more is refused by both
    // the decoder and readGifScreen.
    EXPECT_TRUE(decodeGif(withScreen(4096, 4096)).has_value()); // 16 Mpx
    EXPECT_FALSE(decodeGif(withScreen(4096, 4097)).has_value());
    EXPECT_TRUE(readGifScreen(withScreen(4096, 4096)).has_value());
    EXPECT_FALSE(readGifScreen(withScreen(4096, 4097)).has_value());
}

} // namespace
} // namespace pictures
