/*
 * Describes the digits 1 to 9 as pen strokes in a glyph box digitWidth wide and 1 high, with y
 * downwards. Each glyph is a list of strokes, and each stroke is a list of points. Curved parts
 * come from ellipseArc samples, which chain joins end to end with straight pieces. digitStrokes
 * picks a glyph and throws for any other digit. placeDigit scales the glyph by the height and
 * moves it to the origin.
 */
#include "tools/asset_generator/digits.h"

#include <stdexcept>

namespace assetgen {

namespace {

using Strokes = std::vector<std::vector<Point>>;

constexpr double glyphRight = digitWidth;
constexpr double glyphMiddle = digitWidth / 2.0;
// Every arc of every glyph passes this same value to ellipseArc.
constexpr double arcSpacing = 0.02;

// Some glyphs pass end angles beyond a full turn, for example 200 to 450 or 180 to 540, so those
// arcs run past their start.
std::vector<Point> arc(Point centre, double rx, double ry, double from, double to) {
    return ellipseArc(centre, rx, ry, from, to, arcSpacing);
}

// Joins the pieces into one continuous stroke.
std::vector<Point> chain(std::initializer_list<std::vector<Point>> pieces) {
    // Pieces are appended unchanged, so the end of one piece and the start of the next become
    // neighbouring points of one stroke.
    std::vector<Point> joined;
    for (const auto& piece : pieces) {
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    return joined;
}

Strokes one() {
    // One stroke: the flag from (0.10, 0.20) up to the top, then the stem down to the baseline at
    // x = 0.36.
    return {{{0.10, 0.20}, {0.36, 0.0}, {0.36, 1.0}}};
}

Strokes two() {
    return {
        chain({arc({glyphMiddle, 0.28}, 0.27, 0.27, 195, 380), {{0.0, 1.0}, {glyphRight, 1.0}}})};
}

Strokes three() {
    return {chain({arc({glyphMiddle, 0.25}, 0.26, 0.24, 200, 450),
                   arc({glyphMiddle, 0.72}, 0.30, 0.27, -90, 160)})};
}

Strokes four() {
    return {{{0.45, 1.0}, {0.45, 0.0}, {0.0, 0.68}, {glyphRight, 0.68}}};
}

Strokes five() {
    return {chain({{{0.56, 0.0}, {0.10, 0.0}, {0.06, 0.46}},
                   arc({glyphMiddle - 0.01, 0.68}, 0.29, 0.31, -125, 150)})};
}

Strokes six() {
    return {chain({arc({0.66, 0.62}, 0.63, 0.62, -100, -175),
                   arc({glyphMiddle, 0.69}, 0.29, 0.31, 180, 540)})};
}

Strokes seven() {
    return {{{0.0, 0.0}, {glyphRight, 0.0}, {0.20, 1.0}}};
}

Strokes eight() {
    // Two separate strokes, one for each loop, so the loops are not joined by a connecting line.
    return {arc({glyphMiddle, 0.25}, 0.24, 0.24, 0, 360),
            arc({glyphMiddle, 0.72}, 0.29, 0.28, 0, 360)};
}

Strokes nine() {
    // The loop ends on a wide arc centred left of the glyph, which forms the tail.
    return {chain(
        {arc({glyphMiddle, 0.31}, 0.29, 0.31, 0, 360), arc({-0.04, 0.38}, 0.63, 0.62, 0, 80)})};
}

} // namespace

std::vector<std::vector<Point>> digitStrokes(int digit) {
    switch (digit) {
    case 1:
        return one();
    case 2:
        return two();
    case 3:
        return three();
    case 4:
        return four();
    case 5:
        return five();
    case 6:
        return six();
    case 7:
        return seven();
    case 8:
        return eight();
    case 9:
        return nine();
    default:
        throw std::invalid_argument("only the digits 1 to 9 have glyphs");
    }
}

std::vector<std::vector<Point>> placeDigit(int digit, Point origin, double height) {
    Strokes strokes = digitStrokes(digit);
    for (auto& stroke : strokes) {
        for (Point& p : stroke) {
            // Both axes scale by height, so the glyph is digitWidth * height wide. Example: origin
            // (5, 3) and height 20 map (0.36, 1.0) to (12.2, 23).
            p = origin + p * height;
        }
    }
    return strokes;
}

} // namespace assetgen
