// The enter picture (enter.gif): a grey fingerprint recoloured from the top down, looping.
#include "tests/assets/asset_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using assettest::Gif;
using assettest::Picture;
using assettest::Pixel;

// These are the picture's expected numbers: a square canvas pictureSize wide, frameCount frames,
// colouring in frames firstColouring to lastColouring, and transparentIndex as the transparent
// colour of every frame.
constexpr int pictureSize = 400;
constexpr int frameCount = 37;
constexpr int firstColouring = 3;
constexpr int lastColouring = 28;
constexpr int transparentIndex = 255;

// Every colouring frame lies in this box (right and bottom exclusive).
constexpr int boxLeft = 15;
constexpr int boxTop = 16;
constexpr int boxRight = 393;
constexpr int boxBottom = 358;

// Alpha is ignored because composeFrames makes every pixel opaque, so colour alone decides.
bool isWhite(const Pixel& p) {
    return p.r == 255 && p.g == 255 && p.b == 255;
}
bool isInk(const Pixel& p) {
    return !isWhite(p);
}

// Only colours are compared. Because std::equal is given both ranges, it also returns false when
// the sizes differ.
bool sameColours(const Picture& a, const Picture& b) {
    return std::equal(
        a.pixels.begin(), a.pixels.end(), b.pixels.begin(), b.pixels.end(),
        [](const Pixel& p, const Pixel& q) { return p.r == q.r && p.g == q.g && p.b == q.b; });
}

// Read once: every check looks at the same file.
const Gif& gif() {
    // The file is read on first use. If the read fails, the exception leaves the first test that
    // calls gif().
    static const Gif file = assettest::readGif(assettest::assetPath("enter.gif"));
    return file;
}

const SavedImage& frame(int i) {
    return gif()->SavedImages[i];
}

// Counts the pixels in frame i's raster whose index is not transparentIndex; frame 0 must give 400
// * 400 = 160000.
int opaqueCount(int i) {
    const GifImageDesc& area = frame(i).ImageDesc;
    int count = 0;
    for (int p = 0; p < area.Width * area.Height; ++p) {
        count += frame(i).RasterBits[p] != transparentIndex ? 1 : 0;
    }
    return count;
}

// Mean canvas row of a frame's opaque pixels.
double meanOpaqueRow(int i) {
    const GifImageDesc& area = frame(i).ImageDesc;
    double sum = 0.0;
    for (int y = 0; y < area.Height; ++y) {
        for (int x = 0; x < area.Width; ++x) {
            // Transparent pixels add 0 to the sum and are left out of the divisor, so the mean
            // covers opaque pixels only. Adding Top turns frame rows into canvas rows.
            sum += frame(i).RasterBits[y * area.Width + x] != transparentIndex ? area.Top + y : 0;
        }
    }
    return sum / opaqueCount(i);
}

TEST(Assets, GifScreenPaletteAndEndlessLoop) {
    const auto bytes = assettest::readBytes(assettest::assetPath("enter.gif"));
    // The first six bytes hold the signature and version, and GIF89a is the version that carries
    // extension blocks.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    EXPECT_EQ(gif()->SWidth, pictureSize);
    EXPECT_EQ(gif()->SHeight, pictureSize);
    ASSERT_NE(gif()->SColorMap, nullptr);
    EXPECT_EQ(gif()->SColorMap->ColorCount, 256);
    EXPECT_EQ(gif()->SBackGroundColor, 0);
    const GifColorType background = gif()->SColorMap->Colors[0];
    // The sum reaches 765 only when all three channels are 255.
    EXPECT_EQ(background.Red + background.Green + background.Blue, 3 * 255) << "white";

    // NETSCAPE2.0 application block followed by the sub-block {1, repeat count 0}.
    bool loops = false;
    const SavedImage& first = frame(0);
    // The loop stops one block short so that block i + 1 always exists. The data block's last two
    // bytes are the little-endian repeat count, where 0 means endless.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
            // A later NETSCAPE2.0 block would overwrite this result, so the last one found
            // decides.
            loops = data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 &&
                    data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
        }
    }
    EXPECT_TRUE(loops);
}

TEST(Assets, GifFrameTable) {
    ASSERT_EQ(gif()->ImageCount, frameCount);
    for (int i = 0; i < frameCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const GraphicsControlBlock control = assettest::frameControl(gif(), i);
        // DelayTime counts hundredths of a second.
        EXPECT_EQ(control.DelayTime, 4) << "40 ms";
        // DISPOSE_DO_NOT leaves each frame on the canvas, which matches how composeFrames draws
        // frames over one another.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        EXPECT_EQ(control.TransparentColor, transparentIndex);
        const GifImageDesc& area = frame(i).ImageDesc;
        EXPECT_FALSE(area.Interlace);
        EXPECT_EQ(area.ColorMap, nullptr) << "frames use the global palette";
        // There are three kinds of frame: frame 0 covers the whole canvas, colouring frames stay
        // inside the box, and the rest are 1x1 transparent frames that change nothing.
        if (i == 0) {
            EXPECT_EQ(area.Left, 0);
            EXPECT_EQ(area.Top, 0);
            EXPECT_EQ(area.Width, pictureSize);
            EXPECT_EQ(area.Height, pictureSize);
            EXPECT_EQ(opaqueCount(i), pictureSize * pictureSize) << "no transparent pixel";
        } else if (i >= firstColouring && i <= lastColouring) {
            EXPECT_GE(area.Left, boxLeft);
            EXPECT_GE(area.Top, boxTop);
            EXPECT_LE(area.Left + area.Width, boxRight);
            EXPECT_LE(area.Top + area.Height, boxBottom);
            EXPECT_GT(opaqueCount(i), 0);
        } else {
            EXPECT_EQ(area.Left, 0);
            EXPECT_EQ(area.Top, 0);
            EXPECT_EQ(area.Width, 1);
            EXPECT_EQ(area.Height, 1);
            EXPECT_EQ(frame(i).RasterBits[0], transparentIndex) << "a hold frame";
        }
    }
}

// Light grey ridges on white; a line through the middle crosses many of them.
TEST(Assets, GifFirstFrameIsAGreyFingerprint) {
    const Picture grey = assettest::composeFrames(gif(), 0);
    int ink = 0;
    for (const Pixel& p : grey.pixels) {
        // Unequal channels, or any channel below 229, stop the test at once.
        ASSERT_TRUE(p.r == p.g && p.g == p.b && p.r >= 229) << "only white and light grey";
        ink += isInk(p) ? 1 : 0;
    }
    // Ink must cover more than an eighth and less than half of the canvas: between 20000 and 80000
    // of its 160000 pixels.
    EXPECT_GT(ink, pictureSize * pictureSize / 8);
    EXPECT_LT(ink, pictureSize * pictureSize / 2);

    // Counts white-to-ink steps along a line from (x0, y0) in steps of (dx, dy), so each ridge
    // counts once, at its leading edge. The line stops where the next pixel would leave the
    // canvas.
    auto crossings = [&](int x0, int y0, int dx, int dy) {
        int count = 0;
        for (int x = x0, y = y0; x + dx < pictureSize && y + dy < pictureSize; x += dx, y += dy) {
            count += !isInk(grey.at(x, y)) && isInk(grey.at(x + dx, y + dy)) ? 1 : 0;
        }
        return count;
    };
    // With dx 1 starting at (0, 200), the line runs along the middle row and must meet at least 16
    // ridges.
    EXPECT_GE(crossings(0, pictureSize / 2, 1, 0), 16) << "ridges across the middle";
    EXPECT_GE(crossings(pictureSize / 2, 0, 0, 1), 16) << "ridges down the middle";
    for (const auto& [x, y] : {std::pair{0, 0},
                               {pictureSize - 1, 0},
                               {0, pictureSize - 1},
                               {pictureSize - 1, pictureSize - 1}}) {
        EXPECT_TRUE(isWhite(grey.at(x, y))) << "an oval: the corners stay white";
    }
}

// Frames 3..28 colour only pixels not yet coloured, each step lower than the one before, and
// leave no grey behind; nothing changes after that.
TEST(Assets, GifColouringStepsChangeOnlyTheirPixelsTopDown) {
    ASSERT_EQ(gif()->ImageCount, frameCount);
    // Composing up to frame 2 and comparing it with frame 0 alone checks that frames 1 and 2
    // change nothing.
    Picture before = assettest::composeFrames(gif(), firstColouring - 1);
    EXPECT_TRUE(sameColours(before, assettest::composeFrames(gif(), 0))) << "frames 1, 2 hold";
    // Starting at 0 lets the first colouring frame pass with any mean row.
    double previousRow = 0.0;
    for (int i = firstColouring; i <= lastColouring; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Picture after = assettest::composeFrames(gif(), i);
        const GifImageDesc& area = frame(i).ImageDesc;
        for (int y = 0; y < area.Height; ++y) {
            for (int x = 0; x < area.Width; ++x) {
                // Only the frame's opaque pixels are checked; its transparent ones leave the
                // canvas as it was.
                if (frame(i).RasterBits[y * area.Width + x] == transparentIndex) {
                    continue;
                }
                const Pixel& old = before.at(area.Left + x, area.Top + y);
                // The old pixel must be grey ink (red equal to blue) and its blue must change.
                // Coloured pixels have red above blue, so no frame may repaint one of them or
                // paint white.
                ASSERT_TRUE(isInk(old) && old.r == old.b) << "only grey ridge pixels change";
                ASSERT_NE(old.b, after.at(area.Left + x, area.Top + y).b);
            }
        }
        const double row = meanOpaqueRow(i);
        EXPECT_GE(row, previousRow) << "the colouring moves downwards";
        previousRow = row;
        // The composite up to frame i becomes the reference for frame i + 1.
        before = after;
    }
    const Picture coloured = assettest::composeFrames(gif(), lastColouring);
    for (const Pixel& p : coloured.pixels) {
        // After the last colouring frame, every non-white pixel needs red at least 30 above blue,
        // so no grey, where red equals blue, is left.
        ASSERT_TRUE(isWhite(p) || p.r >= p.b + 30) << "every ridge pixel is coloured";
    }
    const Picture held = assettest::composeFrames(gif(), frameCount - 1);
    EXPECT_TRUE(sameColours(held, coloured)) << "frames 29 to 36 hold";
}

// Yellow-orange at the top through orange to red at the bottom: the green channel of the full
// ridge colour falls from top to bottom.
TEST(Assets, GifColoursRunFromYellowAtTheTopToRedAtTheBottom) {
    const Picture coloured = assettest::composeFrames(gif(), lastColouring);
    // Averages green over full-ink pixels in rows fromRow to toRow - 1, returning -1 when the band
    // holds no such pixel.
    auto meanGreenOfDeepestInk = [&](int fromRow, int toRow) {
        double green = 0.0;
        int count = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < pictureSize; ++x) {
                const Pixel& p = coloured.at(x, y);
                if (p.r > 200 && p.b < 60) { // the full ink level, not an edge pixel
                    green += p.g;
                    ++count;
                }
            }
        }
        return count > 0 ? green / count : -1.0;
    };
    // The bands are rows 16 to 75, 170 to 229 and 298 to 357: the top of the box, 30 rows either
    // side of row 200, and the bottom of the box.
    const double top = meanGreenOfDeepestInk(boxTop, boxTop + 60);
    const double middle = meanGreenOfDeepestInk(pictureSize / 2 - 30, pictureSize / 2 + 30);
    const double bottom = meanGreenOfDeepestInk(boxBottom - 60, boxBottom);
    EXPECT_GT(top, 170.0) << "yellow-orange";
    // Each band must be more than 30 greener than the band below it, so green falls from top to
    // bottom.
    EXPECT_GT(top, middle + 30.0);
    EXPECT_GT(middle, bottom + 30.0);
    EXPECT_LT(bottom, 90.0) << "red";
}

} // namespace
