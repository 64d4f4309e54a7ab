#pragma once

#include "ui/pictures/gif_decoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

// A rectangle of a canvas; empty when its width or height is 0.
struct CanvasArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The smallest area that holds both.
    CanvasArea united(const CanvasArea& other) const;

    friend bool operator==(const CanvasArea&, const CanvasArea&) = default;
};

// A frame as it falls on a canvas of a given size: its visible pixels, cut to the canvas, as runs
// along the canvas's rows. An animation frame is mostly transparent; kept like this, it takes
// about half the memory of its whole rectangle, and drawing it skips what it does not cover.
struct FrameRuns {
    struct Run {
        std::uint32_t start;  // the first pixel's place on the canvas, y * width + x
        std::uint32_t length; // its indices come next in `indices`, after those of earlier runs
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> indices;
    std::array<std::uint32_t, 256> palette{};

    // The runs of `frame` on a canvasWidth x canvasHeight canvas; none for a frame whose indices
    // do not match its size.
    static FrameRuns of(const GifFrame& frame, int canvasWidth, int canvasHeight);
};

// The picture an animation has built up so far. Colours are 0xAARRGGBB.
//
// An animation seldom uses more than 256 colours in all, so the canvas keeps one byte a pixel, an
// index into the colours it has met, a quarter of the memory of a colour a pixel; the first frame
// that would bring a 257th colour turns it into a colour a pixel for good.
class GifCanvas {
public:
    // A width x height canvas filled with backgroundArgb.
    GifCanvas(int width, int height, std::uint32_t backgroundArgb);

    // Draws the frame's pixels at its place, skipping its transparent index; everything else on
    // the canvas stays ("do not dispose", which every frame of our animation asks for; other
    // disposal methods are treated the same). Parts outside the canvas are cut off; a frame whose
    // indices do not match its size is ignored. Returns the area of the pixels that took another
    // colour: empty for a frame that leaves the picture as it was.
    CanvasArea draw(const GifFrame& frame);
    // The same for a frame made into runs for a canvas of this size.
    CanvasArea draw(const FrameRuns& frame);

    // Copies the colours of an area that lies within the canvas into rows of `target`, which
    // start `stride` pixels apart.
    void copyArea(const CanvasArea& area, std::uint32_t* target, std::size_t stride) const;
    // All pixels, row-major without padding.
    std::vector<std::uint32_t> pixels() const;

    int width() const { return width_; }
    int height() const { return height_; }
    // 1 while the canvas keeps indices, 4 once it keeps colours.
    int bytesPerPixel() const { return indexed() ? 1 : 4; }

private:
    bool indexed() const { return !colours_.empty(); }
    // The canvas index of each palette index the frame's pixels use; false, leaving the canvas as
    // it was, when they would bring more colours than an index can tell apart.
    bool mapColours(const FrameRuns& frame, std::vector<int>& map);
    void switchToColours();

    int width_;
    int height_;
    std::vector<std::uint32_t> colours_; // the colours indices_ refer to; empty once switched
    std::vector<std::uint8_t> indices_;
    std::vector<std::uint32_t> argb_; // used once the canvas has switched
};

} // namespace pictures
