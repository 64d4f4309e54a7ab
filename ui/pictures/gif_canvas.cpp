#include "ui/pictures/gif_canvas.h"

#include <algorithm>
#include <cstring>

namespace pictures {
namespace {

constexpr std::size_t indexLimit = 256;

// The part of a frame that falls on a width x height canvas, as half-open ranges; 64-bit ends, so
// that a frame placed near INT_MAX does not wrap around onto the canvas.
struct Overlap {
    int firstColumn, endColumn, firstRow, endRow;
};

Overlap overlapOf(const GifFrame& frame, int width, int height) {
    return {
        std::max(frame.left, 0),
        static_cast<int>(std::min<std::int64_t>(std::int64_t{frame.left} + frame.width, width)),
        std::max(frame.top, 0),
        static_cast<int>(std::min<std::int64_t>(std::int64_t{frame.top} + frame.height, height))};
}

// Writes each visible pixel of the frame over the canvas's `target`, as `value(index)`, and
// returns the area of the pixels that changed.
template <typename Pixel, typename Value>
CanvasArea drawInto(const GifFrame& frame, const Overlap& o, std::vector<Pixel>& target, int width,
                    Value value) {
    int changedLeft = o.endColumn;
    int changedRight = o.firstColumn;
    int changedTop = o.endRow;
    int changedBottom = o.firstRow;
    for (int y = o.firstRow; y < o.endRow; ++y) {
        const std::uint8_t* source =
            frame.indices.data() + static_cast<std::size_t>(y - frame.top) * frame.width;
        Pixel* row = target.data() + static_cast<std::size_t>(y) * width;
        int rowLeft = o.endColumn;
        int rowRight = o.firstColumn;
        for (int x = o.firstColumn; x < o.endColumn; ++x) {
            const int index = source[x - frame.left];
            if (index == frame.transparentIndex) {
                continue;
            }
            const Pixel pixel = value(index);
            if (row[x] == pixel) {
                continue;
            }
            row[x] = pixel;
            rowLeft = std::min(rowLeft, x);
            rowRight = x + 1;
        }
        if (rowLeft < rowRight) {
            changedLeft = std::min(changedLeft, rowLeft);
            changedRight = std::max(changedRight, rowRight);
            changedTop = std::min(changedTop, y);
            changedBottom = y + 1;
        }
    }
    if (changedLeft >= changedRight) {
        return {};
    }
    return {changedLeft, changedTop, changedRight - changedLeft, changedBottom - changedTop};
}

} // namespace

CanvasArea CanvasArea::united(const CanvasArea& other) const {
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

GifCanvas::GifCanvas(int width, int height, std::uint32_t backgroundArgb)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), colours_{backgroundArgb},
      indices_(static_cast<std::size_t>(width_) * height_, 0) {}

CanvasArea GifCanvas::draw(const GifFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height) {
        return {};
    }
    const Overlap overlap = overlapOf(frame, width_, height_);
    if (indexed()) {
        std::vector<int> map;
        if (mapColours(frame, map)) {
            return drawInto(frame, overlap, indices_, width_, [&](int index) {
                return static_cast<std::uint8_t>(map[static_cast<std::size_t>(index)]);
            });
        }
        switchToColours();
    }
    return drawInto(frame, overlap, argb_, width_,
                    [&](int index) { return frame.palette[static_cast<std::size_t>(index)]; });
}

bool GifCanvas::mapColours(const GifFrame& frame, std::vector<int>& map) {
    const Overlap o = overlapOf(frame, width_, height_);
    std::vector<bool> used(frame.palette.size(), false);
    for (int y = o.firstRow; y < o.endRow; ++y) {
        const std::uint8_t* source =
            frame.indices.data() + static_cast<std::size_t>(y - frame.top) * frame.width;
        for (int x = o.firstColumn; x < o.endColumn; ++x) {
            used[source[x - frame.left]] = true;
        }
    }
    map.assign(frame.palette.size(), -1);
    std::vector<std::uint32_t> added; // colours the canvas has not met yet
    for (std::size_t index = 0; index < used.size(); ++index) {
        if (!used[index] || static_cast<int>(index) == frame.transparentIndex) {
            continue;
        }
        const std::uint32_t colour = frame.palette[index];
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
    indices_ = {};
    colours_ = {};
}

void GifCanvas::copyArea(const CanvasArea& area, std::uint32_t* target, std::size_t stride) const {
    for (int row = 0; row < area.height; ++row) {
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
