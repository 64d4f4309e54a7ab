/*
 * Builds the enter animation: a fingerprint shown first in grey, then coloured from top to bottom
 * along a yellow-to-red gradient, then held. drawEnterAnimation ranks the fingerprint's non-empty
 * pieces by mean row. It gives each piece a colouring step and a gradient shade. It then emits one
 * full grey frame, enterHoldFramesBefore hold frames, one frame per colouring step, and
 * enterHoldFramesAfter more hold frames. A colouring frame covers only the bounding box of its
 * step's pieces. All frames index one shared 256-entry palette from makePalette, with entry 255
 * kept for transparency.
 */
#include "tools/asset_generator/enter_picture.h"

#include "tools/asset_generator/fingerprint.h"

#include <algorithm>
#include <array>

namespace assetgen {

namespace {

constexpr int paperIndex = 0;
constexpr int gradientSteps = 62;
constexpr int transparentIndex = 255;
constexpr Rgb paperRgb{255, 255, 255};
constexpr Rgb greyRidgeRgb{229, 229, 229};

// Palette layout: paper, the grey ink levels, then each gradient step's ink levels; the last
// entry stays free as the transparent index.
std::uint8_t greyIndex(int level) {
    // Grey levels 1..inkLevels map straight to indices 1..inkLevels, just after paper at 0.
    return static_cast<std::uint8_t>(level);
}

std::uint8_t colourIndex(int gradientStep, int level) {
    // The result is inkLevels * (1 + step) + level, so gradient step 0 starts right after the grey
    // block and each step takes a block of inkLevels entries.
    return static_cast<std::uint8_t>(1 + Fingerprint::inkLevels * (1 + gradientStep) + level - 1);
}

// The highest ink index, inkLevels * (1 + gradientSteps), must stay below 255 so that no ink
// colour overwrites the transparent entry.
static_assert(1 + Fingerprint::inkLevels * (1 + gradientSteps) <= transparentIndex);

// Yellow-orange at the top, orange in the middle, red at the bottom; t in 0..1.
Rgb gradient(double t) {
    constexpr Rgb stops[] = {{250, 202, 28}, {246, 132, 22}, {226, 34, 28}};
    // Example: t = 0.75 gives scaled = 1.5, i = 1 and f = 0.5, which is halfway between orange and
    // red: (236, 83, 25).
    const double scaled = std::clamp(t, 0.0, 1.0) * 2.0;
    // min keeps t = 1 on the second segment with f = 1, so i + 1 never indexes past the last stop.
    const int i = std::min(1, static_cast<int>(scaled));
    const double f = scaled - i;
    auto mix = [f](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * f + 0.5); };
    return {mix(stops[i].r, stops[i + 1].r), mix(stops[i].g, stops[i + 1].g),
            mix(stops[i].b, stops[i + 1].b)};
}

// The ink colour at a partial level, as laid over the white paper.
Rgb onPaper(Rgb ink, int level) {
    auto mix = [level](int paper, int colour) {
        // A weighted average of paper and ink, rounded to the nearest integer: level 0 gives paper
        // and level inkLevels gives the full ink.
        return static_cast<std::uint8_t>((paper * (Fingerprint::inkLevels - level) +
                                          colour * level + Fingerprint::inkLevels / 2) /
                                         Fingerprint::inkLevels);
    };
    return {mix(paperRgb.r, ink.r), mix(paperRgb.g, ink.g), mix(paperRgb.b, ink.b)};
}

std::array<Rgb, 256> makePalette() {
    std::array<Rgb, 256> palette;
    // Entries that are not set below stay white, entry 255 among them.
    palette.fill(paperRgb);
    for (int level = 1; level <= Fingerprint::inkLevels; ++level) {
        palette[greyIndex(level)] = onPaper(greyRidgeRgb, level);
        for (int step = 0; step < gradientSteps; ++step) {
            const Rgb ink = gradient(static_cast<double>(step) / (gradientSteps - 1));
            palette[colourIndex(step, level)] = onPaper(ink, level);
        }
    }
    return palette;
}

GifFrame holdFrame() {
    // A 1x1 frame whose single pixel is transparent changes nothing, so it only holds the picture
    // for one delay.
    return {0, 0, 1, 1, {static_cast<std::uint8_t>(transparentIndex)}};
}

GifFrame greyFrame(const Fingerprint& print) {
    GifFrame frame{0, 0, print.width, print.height, {}};
    for (const std::uint8_t level : print.ink) {
        // Pixels with no ink show paper; every other pixel shows the grey entry for its level.
        frame.indices.push_back(level == 0 ? static_cast<std::uint8_t>(paperIndex)
                                           : greyIndex(level));
    }
    return frame;
}

// The pixels of the given pieces in their colours, in the smallest rectangle around them.
GifFrame colouringFrame(const Fingerprint& print, const std::vector<int>& stepOfPiece, int step,
                        const std::vector<int>& gradientStepOfPiece) {
    // The box starts inverted, so the first matching pixel sets all four bounds.
    int left = print.width, top = print.height, right = -1, bottom = -1;
    auto inStep = [&](std::size_t at) {
        // Pixels with a negative piece belong to no piece and are never coloured.
        return print.piece[at] >= 0 &&
               stepOfPiece[static_cast<std::size_t>(print.piece[at])] == step;
    };
    for (int y = 0; y < print.height; ++y) {
        for (int x = 0; x < print.width; ++x) {
            if (inStep(static_cast<std::size_t>(y) * print.width + x)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    GifFrame frame{left, top, right - left + 1, bottom - top + 1, {}};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * print.width + x;
            if (!inStep(at)) {
                // Other pixels inside the box stay transparent, so the colours from earlier frames
                // show through.
                frame.indices.push_back(transparentIndex);
                continue;
            }
            frame.indices.push_back(colourIndex(
                gradientStepOfPiece[static_cast<std::size_t>(print.piece[at])], print.ink[at]));
        }
    }
    return frame;
}

} // namespace

GifAnimation drawEnterAnimation() {
    const Fingerprint print = drawFingerprint(enterSize, enterSize);

    // Pieces from the top down; each colouring step takes the next equal share of them, so no
    // step is empty.
    std::vector<int> order;
    // Pieces with no pixels are left out, so their stepOfPiece stays -1 and no frame colours them.
    for (std::size_t i = 0; i < print.piecePixels.size(); ++i) {
        if (print.piecePixels[i] > 0) {
            order.push_back(static_cast<int>(i));
        }
    }
    // The sort is stable, so pieces with equal mean rows keep their index order and the output is
    // the same on every run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return print.pieceMeanRow[static_cast<std::size_t>(a)] <
               print.pieceMeanRow[static_cast<std::size_t>(b)];
    });
    const double firstRow = print.pieceMeanRow[static_cast<std::size_t>(order.front())];
    const double lastRow = print.pieceMeanRow[static_cast<std::size_t>(order.back())];
    std::vector<int> stepOfPiece(print.piecePixels.size(), -1);
    std::vector<int> gradientStepOfPiece(print.piecePixels.size(), 0);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const auto piece = static_cast<std::size_t>(order[rank]);
        // Example: 10 pieces over 4 steps put ranks 0-2 in step 0, ranks 3-4 in step 1, ranks 5-7
        // in step 2 and ranks 8-9 in step 3.
        stepOfPiece[piece] = static_cast<int>(rank * enterColouringFrames / order.size());
        // t runs from 0 for the topmost piece to 1 for the lowest and is rounded to one of the
        // gradientSteps palette blocks.
        const double t = (print.pieceMeanRow[piece] - firstRow) / (lastRow - firstRow);
        gradientStepOfPiece[piece] = static_cast<int>(t * (gradientSteps - 1) + 0.5);
    }

    GifAnimation animation;
    animation.width = enterSize;
    animation.height = enterSize;
    animation.palette = makePalette();
    animation.backgroundIndex = paperIndex;
    animation.transparentIndex = transparentIndex;
    // Each frame shows for 4 centiseconds, which is 40 ms.
    animation.delayCentiseconds = 4;
    animation.frames.push_back(greyFrame(print));
    for (int i = 0; i < enterHoldFramesBefore; ++i) {
        animation.frames.push_back(holdFrame());
    }
    for (int step = 0; step < enterColouringFrames; ++step) {
        animation.frames.push_back(colouringFrame(print, stepOfPiece, step, gradientStepOfPiece));
    }
    for (int i = 0; i < enterHoldFramesAfter; ++i) {
        animation.frames.push_back(holdFrame());
    }
    return animation;
}

} // namespace assetgen
