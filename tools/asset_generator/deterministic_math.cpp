/*
 * Computes sine, cosine and two-argument arctangent from series and argument reduction alone. sine
 * folds any angle into [-pi/2, pi/2] and sums a Taylor series there, and cosine is sine shifted by
 * pi/2. arcTangent2 reduces its inputs to an atan on [0, 1], which either sums its series directly
 * or first uses an identity to bring the argument below tan(pi/12).
 */
#include "tools/asset_generator/deterministic_math.h"

#include <cmath>

namespace assetgen {

namespace {

// Taylor series; accurate to ~1e-16 on [-pi/2, pi/2].
double sineNearZero(double x) {
    const double square = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 12; ++n) {
        term *= -square / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

// Series for |x| <= tan(pi/12), where it converges quickly.
double arcTangentNearZero(double x) {
    const double square = x * x;
    double power = x;
    double sum = x;
    for (int n = 1; n <= 12; ++n) {
        power *= -square;
        sum += power / (2.0 * n + 1.0);
    }
    return sum;
}

// atan for 0 <= x <= 1.
double arcTangentUnit(double x) {
    const double tanPiOver12 = 0.2679491924311227;
    if (x <= tanPiOver12) {
        return arcTangentNearZero(x);
    }
    // atan(x) = pi/6 + atan((x*sqrt3 - 1) / (x + sqrt3))
    const double sqrt3 = std::sqrt(3.0);
    return pi / 6.0 + arcTangentNearZero((x * sqrt3 - 1.0) / (x + sqrt3));
}

} // namespace

double sine(double radians) {
    const double turn = 2.0 * pi;
    // Example: radians = 7 gives floor(7 / 6.283 + 0.5) = 1, so x = 7 - 2pi, about 0.717.
    double x = radians - turn * std::floor(radians / turn + 0.5); // now in [-pi, pi]
    if (x > pi / 2.0) {
        // sin(pi - x) = sin(x), so reflecting keeps the value; for example, x = 2.5 becomes 0.642.
        x = pi - x;
    } else if (x < -pi / 2.0) {
        x = -pi - x;
    }
    return sineNearZero(x);
}

double cosine(double radians) {
    return sine(radians + pi / 2.0);
}

double arcTangent2(double y, double x) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    // With both inputs zero there is no direction, so the result is 0 instead of a division by
    // zero.
    if (ax == 0.0 && ay == 0.0) {
        return 0.0;
    }
    // The smaller magnitude is divided by the larger, so arcTangentUnit always gets a value in [0,
    // 1].
    double angle = ay <= ax ? arcTangentUnit(ay / ax) : pi / 2.0 - arcTangentUnit(ax / ay);
    if (x < 0.0) {
        angle = pi - angle;
    }
    return y < 0.0 ? -angle : angle;
}

} // namespace assetgen
