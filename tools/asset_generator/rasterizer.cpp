/*
 * Turns a Shape, the union of its capsules, discs and polygons, into per-pixel coverage counts by
 * supersampling. cover first joins the bounds of all parts, each grown by the outline width, and
 * clips them to the picture. Then every part marks the samples inside it in one flag grid, and the
 * flags are summed per pixel into counts out of samples squared. addStroke builds the capsule
 * chains that make up pen and brush strokes.
 */
#include "tools/asset_generator/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

struct Bounds {
    double left;
    double top;
    double right;
    double bottom;
};

// t is p's projection as a fraction of ab, clamped to [0, 1] so that points past an end are
// measured to that end point; a zero-length segment measures to a. Example: a=(0,0), b=(10,0),
// p=(4,3) gives t=0.4 and distance 3.
double distanceToSegment(Point p, Point a, Point b, double* along = nullptr) {
    const Point ab = b - a;
    const double lengthSquared = dot(ab, ab);
    double t = lengthSquared > 0.0 ? dot(p - a, ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (along != nullptr) {
        *along = t;
    }
    return length(p - (a + ab * t));
}

// Uses the larger radius at both ends, so the box may be larger than the capsule but never
// smaller.
Bounds boundsOf(const Capsule& c, double grow) {
    const double r = std::max(c.radiusA, c.radiusB) + grow;
    return {std::min(c.a.x, c.b.x) - r, std::min(c.a.y, c.b.y) - r, std::max(c.a.x, c.b.x) + r,
            std::max(c.a.y, c.b.y) + r};
}

Bounds boundsOf(const Disc& d, double grow) {
    const double r = d.radius + grow;
    return {d.centre.x - r, d.centre.y - r, d.centre.x + r, d.centre.y + r};
}

Bounds boundsOf(const Polygon& polygon, double grow) {
    Bounds b{1e300, 1e300, -1e300, -1e300};
    for (const Point& p : polygon.points) {
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
             std::max(b.bottom, p.y)};
    }
    return {b.left - grow, b.top - grow, b.right + grow, b.bottom + grow};
}

// The radius at the nearest point follows t linearly: radii 2 and 4 at t=0.5 give 3, plus grow.
bool contains(const Capsule& c, Point p, double grow) {
    double t = 0.0;
    const double distance = distanceToSegment(p, c.a, c.b, &t);
    return distance <= c.radiusA + (c.radiusB - c.radiusA) * t + grow;
}

bool contains(const Disc& d, Point p, double grow) {
    return length(p - d.centre) <= d.radius + grow;
}

// Even-odd crossing test: a ray from p to the right toggles inside at each edge that straddles p's
// row to its right. With grow, outside points within grow of any edge also count, which widens the
// polygon by grow for outlines.
bool contains(const Polygon& polygon, Point p, double grow) {
    const auto& pts = polygon.points;
    bool inside = false;
    double nearest = 1e300;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point a = pts[j];
        const Point b = pts[i];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
        if (grow > 0.0) {
            nearest = std::min(nearest, distanceToSegment(p, a, b));
        }
    }
    return inside || (grow > 0.0 && nearest <= grow);
}

} // namespace

void Shape::addRectangle(double left, double top, double right, double bottom) {
    add(Polygon{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
}

void Shape::addStroke(const std::vector<Point>& points, double width) {
    addStroke(points, std::vector<double>(points.size(), width));
}

// One point becomes a disc of half its width; n points give n-1 capsules whose end radii are half
// the widths there, so neighbouring capsules meet in a shared round joint.
void Shape::addStroke(const std::vector<Point>& points, const std::vector<double>& widths) {
    if (points.size() == 1) {
        add(Disc{points[0], widths[0] / 2.0});
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        add(Capsule{points[i - 1], points[i], widths[i - 1] / 2.0, widths[i] / 2.0});
    }
}

Coverage Rasterizer::cover(const Shape& shape, int width, int height, double grow) const {
    // Pixel bounds of the whole shape, clipped to the picture.
    Bounds all{1e300, 1e300, -1e300, -1e300};
    for (const Primitive& part : shape.parts) {
        const Bounds b = std::visit([&](const auto& p) { return boundsOf(p, grow); }, part);
        all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
               std::max(all.bottom, b.bottom)};
    }
    Coverage coverage;
    coverage.samplesPerPixel = samples_ * samples_;
    if (shape.parts.empty()) {
        return coverage;
    }
    // Floor and ceil widen the span to whole pixels: bounds 3.2 to 7.6 give left 3 and width 5 in
    // a picture wide enough.
    coverage.left = std::clamp(static_cast<int>(std::floor(all.left)), 0, width);
    coverage.top = std::clamp(static_cast<int>(std::floor(all.top)), 0, height);
    coverage.width = std::clamp(static_cast<int>(std::ceil(all.right)), 0, width) - coverage.left;
    coverage.height = std::clamp(static_cast<int>(std::ceil(all.bottom)), 0, height) - coverage.top;
    if (coverage.width <= 0 || coverage.height <= 0) {
        coverage.width = coverage.height = 0;
        return coverage;
    }

    // One flag per sample, so that overlapping parts count once.
    const int sampleWidth = coverage.width * samples_;
    const int sampleHeight = coverage.height * samples_;
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(sampleWidth) * sampleHeight, 0);
    const double step = 1.0 / samples_;
    // Sample index range of a part's bounds, relative to the coverage origin; with 8 samples, a
    // bound 0.3 pixels right of the origin gives first sample 2.
    auto firstSample = [&](double from, int origin, int limit) {
        return std::clamp(static_cast<int>(std::floor((from - origin) * samples_)), 0, limit);
    };
    auto endSample = [&](double to, int origin, int limit) {
        return std::clamp(static_cast<int>(std::ceil((to - origin) * samples_)), 0, limit);
    };
    for (const Primitive& part : shape.parts) {
        std::visit(
            [&](const auto& primitive) {
                const Bounds b = boundsOf(primitive, grow);
                const int x0 = firstSample(b.left, coverage.left, sampleWidth);
                const int x1 = endSample(b.right, coverage.left, sampleWidth);
                const int y0 = firstSample(b.top, coverage.top, sampleHeight);
                const int y1 = endSample(b.bottom, coverage.top, sampleHeight);
                for (int sy = y0; sy < y1; ++sy) {
                    const double y = coverage.top + (sy + 0.5) * step;
                    std::uint8_t* row = &inside[static_cast<std::size_t>(sy) * sampleWidth];
                    for (int sx = x0; sx < x1; ++sx) {
                        if (row[sx] == 0 &&
                            contains(primitive, {coverage.left + (sx + 0.5) * step, y}, grow)) {
                            row[sx] = 1;
                        }
                    }
                }
            },
            part);
    }

    // Each pixel's count is the number of its samples inside the shape, from 0 to samples squared
    // (64 for 8 samples), which fits 16 bits up to 255 samples per side.
    coverage.counts.assign(static_cast<std::size_t>(coverage.width) * coverage.height, 0);
    for (int sy = 0; sy < sampleHeight; ++sy) {
        const std::uint8_t* row = &inside[static_cast<std::size_t>(sy) * sampleWidth];
        std::uint16_t* counts =
            &coverage.counts[static_cast<std::size_t>(sy / samples_) * coverage.width];
        for (int sx = 0; sx < sampleWidth; ++sx) {
            counts[sx / samples_] += row[sx];
        }
    }
    return coverage;
}

} // namespace assetgen
