/*
 * Builds an animation's picture frame by frame. FrameRuns::of cuts a decoded frame to the canvas
 * and splits it into runs of non-transparent pixels, and GifCanvas::draw writes those runs and
 * returns the changed rectangle, which CanvasArea::united can merge across frames. The canvas
 * keeps one-byte indices into a colour list that mapColours grows with each frame. When a frame
 * would take the list past 256 entries, switchToColours expands every pixel to ARGB, and the
 * canvas stays that way. copyArea and pixels read colours back through whichever form is current.
 */
#include "ui/pictures/gif_canvas.h"

#include <algorithm>
#include <cstring>

namespace pictures {
namespace {

// A canvas index is one byte, so the colour list can hold at most 256 entries.
constexpr std::size_t indexLimit = 256;

// Writes each pixel of the frame's runs over the canvas's `target`, as `value(index)`, and returns
// the area of the pixels that changed.
template <typename Pixel, typename Value>
CanvasArea drawInto(const FrameRuns& frame, std::vector<Pixel>& target, int width, Value value) {
    // The bounds start inverted, with top at -1, so that the first changed run sets them; top
    // still below 0 at the end means no pixel changed.
    int left = width;
    int right = 0;
    int top = -1;
    int bottom = -1;
    const std::uint8_t* index = frame.indices.data();
    for (const FrameRuns::Run& run : frame.runs) {
        Pixel* pixel = target.data() + run.start;
        // A run lies within one canvas row, so its start gives both row and column: with width 10,
        // start 23 gives y 2 and x 3.
        const int y = static_cast<int>(run.start / static_cast<std::size_t>(width));
        const int x = static_cast<int>(run.start % static_cast<std::size_t>(width));
        int runLeft = width;
        int runRight = 0;
        for (int i = 0; i < static_cast<int>(run.length); ++i, ++index) {
            const Pixel colour = value(*index);
            if (pixel[i] != colour) {
                pixel[i] = colour;
                runLeft = std::min(runLeft, x + i);
                runRight = x + i + 1;
            }
        }
        if (runLeft < runRight) {
            left = std::min(left, runLeft);
            right = std::max(right, runRight);
            // FrameRuns::of emits runs in row order, so the first changed run fixes top and each
            // later one only moves bottom down.
            top = top < 0 ? y : top;
            bottom = y + 1;
        }
    }
    if (top < 0) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

} // namespace

CanvasArea CanvasArea::united(const CanvasArea& other) const {
    // An empty side adds nothing, so its zero left and top cannot pull the union towards the
    // origin.
    if (other.empty()) {
        return *this;
    }
    if (empty()) {
        return other;
    }
    const int left = std::min(this->left, other.left);
    const int top = std::min(this->top, other.top);
    const int right = std::max(this->left + this->width, other.left + other.width);
    const int bottom = std::max(this->top + this->height, other.top + other.height);
    return {left, top, right - left, bottom - top};
}

// Index 0 of the colour list is the background, so the all-zero indices fill the canvas with it;
// negative sizes become 0.
GifCanvas::GifCanvas(int width, int height, std::uint32_t backgroundArgb)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), colours_{backgroundArgb},
      indices_(static_cast<std::size_t>(width_) * height_, 0) {}

FrameRuns FrameRuns::of(const GifFrame& frame, int canvasWidth, int canvasHeight) {
    FrameRuns runs;
    // The palette is copied even for a refused frame, which then has no runs and draws nothing.
    runs.palette = frame.palette;
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height) {
        return runs;
    }
    // The part on the canvas, as half-open ranges; 64-bit ends, so that a frame placed near
    // INT_MAX does not wrap around onto the canvas.
    const int firstColumn = std::max(frame.left, 0);
    const auto endColumn = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{frame.left} + frame.width, canvasWidth));
    const int firstRow = std::max(frame.top, 0);
    const auto endRow = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{frame.top} + frame.height, canvasHeight));
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t* source =
            frame.indices.data() + static_cast<std::size_t>(y - frame.top) * frame.width;
        // A run gathers consecutive non-transparent pixels and a transparent one ends it, so the
        // canvas beneath shows through the gaps.
        for (int x = firstColumn; x < endColumn;) {
            if (source[x - frame.left] == frame.transparentIndex) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < endColumn && source[x - frame.left] != frame.transparentIndex) {
                runs.indices.push_back(source[x - frame.left]);
                ++x;
            }
            // Canvases are capped far below 2^32 pixels (decode_limits.h).
            runs.runs.push_back(
                {static_cast<std::uint32_t>(static_cast<std::size_t>(y) * canvasWidth + first),
                 static_cast<std::uint32_t>(x - first)});
        }
    }
    // Drops the capacity left over from push_back growth, so the runs take only the memory they
    // use.
    runs.runs.shrink_to_fit();
    runs.indices.shrink_to_fit();
    return runs;
}

CanvasArea GifCanvas::draw(const GifFrame& frame) {
    return draw(FrameRuns::of(frame, width_, height_));
}

CanvasArea GifCanvas::draw(const FrameRuns& frame) {
    if (indexed()) {
        std::vector<int> map;
        // A failed mapping leaves the canvas untouched; the canvas then switches to ARGB and the
        // frame is drawn straight from its palette.
        if (mapColours(frame, map)) {
            return drawInto(frame, indices_, width_, [&](std::uint8_t index) {
                return static_cast<std::uint8_t>(map[index]);
            });
        }
        switchToColours();
    }
    return drawInto(frame, argb_, width_, [&](std::uint8_t index) { return frame.palette[index]; });
}

bool GifCanvas::mapColours(const FrameRuns& frame, std::vector<int>& map) {
    std::vector<bool> used(frame.palette.size(), false);
    for (const std::uint8_t index : frame.indices) {
        used[index] = true;
    }
    // -1 marks palette entries the frame never uses; drawInto never looks them up.
    map.assign(frame.palette.size(), -1);
    std::vector<std::uint32_t> added; // colours the canvas has not met yet
    for (std::size_t index = 0; index < used.size(); ++index) {
        if (!used[index]) {
            continue;
        }
        const std::uint32_t colour = frame.palette[index];
        // Example: with colours_ [bg, red, blue] and a frame using red at 5 and green at 7, map[5]
        // becomes 1 and map[7] becomes 3, with green going into added. Palette entries that repeat
        // a new colour share one slot.
        auto found = std::find(colours_.begin(), colours_.end(), colour);
        if (found != colours_.end()) {
            map[index] = static_cast<int>(found - colours_.begin());
            continue;
        }
        found = std::find(added.begin(), added.end(), colour);
        map[index] = static_cast<int>(colours_.size()) + static_cast<int>(found - added.begin());
        if (found == added.end()) {
            added.push_back(colour);
        }
    }
    // This check comes before anything is appended, so a refused frame leaves colours_ as it was.
    if (colours_.size() + added.size() > indexLimit) {
        return false;
    }
    colours_.insert(colours_.end(), added.begin(), added.end());
    return true;
}

void GifCanvas::switchToColours() {
    argb_.resize(indices_.size());
    std::transform(indices_.begin(), indices_.end(), argb_.begin(),
                   [&](std::uint8_t index) { return colours_[index]; });
    // Assigning empty vectors frees their memory, and an empty colours_ is what makes indexed()
    // false from now on.
    indices_ = {};
    colours_ = {};
}

void GifCanvas::copyArea(const CanvasArea& area, std::uint32_t* target, std::size_t stride) const {
    for (int row = 0; row < area.height; ++row) {
        // Nothing here clips the area, so it must already lie within the canvas.
        const std::size_t first = static_cast<std::size_t>(area.top + row) * width_ + area.left;
        std::uint32_t* out = target + static_cast<std::size_t>(row) * stride;
        if (indexed()) {
            for (int column = 0; column < area.width; ++column) {
                out[column] = colours_[indices_[first + column]];
            }
        } else {
            std::memcpy(out, argb_.data() + first, static_cast<std::size_t>(area.width) * 4);
        }
    }
}

std::vector<std::uint32_t> GifCanvas::pixels() const {
    std::vector<std::uint32_t> all(static_cast<std::size_t>(width_) * height_);
    copyArea({0, 0, width_, height_}, all.data(), static_cast<std::size_t>(width_));
    return all;
}

} // namespace pictures
