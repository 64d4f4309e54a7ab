/*
 * Builds polylines for arcs, spirals and quadratic curves, and the tapering widths of a brush
 * along them. Each curve estimates its length and turns it into a step count through stepsFor. It
 * then returns steps + 1 evenly parameterised points including both ends. brushWidths works from
 * the actual distances between those points.
 */
#include "tools/asset_generator/geometry.h"

#include "tools/asset_generator/deterministic_math.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

double radians(double degrees) {
    return degrees * pi / 180.0;
}

int stepsFor(double pathLength, double spacing) {
    // At least two segments, so even a zero-length path yields three points.
    return std::max(2, static_cast<int>(std::ceil(pathLength / spacing)));
}

} // namespace

double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

double length(Point v) {
    return std::sqrt(dot(v, v));
}

Point onEllipse(Point centre, double radiusX, double radiusY, double degrees) {
    const double a = radians(degrees);
    return {centre.x + radiusX * cosine(a), centre.y + radiusY * sine(a)};
}

std::vector<Point> ellipseArc(Point centre, double radiusX, double radiusY, double fromDegrees,
                              double toDegrees, double spacing) {
    // Angle times the larger radius is at least the true arc length, so no step exceeds about
    // spacing: 90 degrees at radius 100 gives 157.1 / 2, rounded up to 79 steps and 80 points.
    const double approxLength =
        std::fabs(radians(toDegrees - fromDegrees)) * std::max(radiusX, radiusY);
    const int steps = stepsFor(approxLength, spacing);
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        points.push_back(
            onEllipse(centre, radiusX, radiusY, fromDegrees + (toDegrees - fromDegrees) * t));
    }
    return points;
}

std::vector<Point> circleArc(Point centre, double radius, double fromDegrees, double toDegrees,
                             double spacing) {
    return ellipseArc(centre, radius, radius, fromDegrees, toDegrees, spacing);
}

std::vector<Point> spiral(Point centre, double innerRadius, double outerRadius, double fromDegrees,
                          double turns, double spacing) {
    // Length is estimated as the turns times the circumference at the mean radius; the radius then
    // rises linearly with t while the angle advances 360 × turns degrees.
    const double approxLength = 2.0 * pi * turns * (innerRadius + outerRadius) / 2.0;
    const int steps = stepsFor(approxLength, spacing);
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double r = innerRadius + (outerRadius - innerRadius) * t;
        points.push_back(onEllipse(centre, r, r, fromDegrees + 360.0 * turns * t));
    }
    return points;
}

std::vector<Point> quadraticCurve(Point from, Point control, Point to, double spacing) {
    // The control polygon is never shorter than the curve, so this overestimates the length.
    const double approxLength = length(control - from) + length(to - control);
    const int steps = stepsFor(approxLength, spacing);
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1.0 - t;
        points.push_back(from * (u * u) + control * (2.0 * u * t) + to * (t * t));
    }
    return points;
}

std::vector<double> brushWidths(const std::vector<Point>& points, double width, double headShare,
                                double tailShare, double endShare) {
    std::vector<double> along(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + length(points[i] - points[i - 1]);
    }
    const double total = along.empty() ? 0.0 : along.back();
    std::vector<double> widths;
    widths.reserve(points.size());
    for (const double s : along) {
        // t is the share of the path's length walked so far; a path of zero length is treated as
        // its midpoint.
        const double t = total > 0.0 ? s / total : 0.5;
        double share = 1.0;
        if (headShare > 0.0 && t < headShare) {
            // Linear taper up from endShare: with headShare 0.2 and endShare 0.25, t = 0.1 gives
            // 0.25 + 0.75 × 0.5 = 0.625 of the width.
            share = endShare + (1.0 - endShare) * t / headShare;
        }
        if (tailShare > 0.0 && 1.0 - t < tailShare) {
            // The minimum makes a short stroke whose head and tail overlap take the thinner of the
            // two.
            share = std::min(share, endShare + (1.0 - endShare) * (1.0 - t) / tailShare);
        }
        widths.push_back(width * share);
    }
    return widths;
}

} // namespace assetgen
