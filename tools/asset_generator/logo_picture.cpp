/*
 * Paints the logo as layered brush strokes around one centre on a transparent canvas. Every stroke
 * goes through Painter, which tapers a polyline with brushWidths, turns it into a Shape and fills
 * it with one shared rasterizer. drawLogo's call order is the stacking order, from the wings at
 * the bottom to the orange flecks on top, so reordering the calls changes which colours cover
 * others.
 */
#include "tools/asset_generator/logo_picture.h"

#include "tools/asset_generator/geometry.h"
#include "tools/asset_generator/random.h"
#include "tools/asset_generator/rasterizer.h"

namespace assetgen {

namespace {

constexpr Rgba greenRgba{38, 150, 62, 255};
constexpr Rgba blackRgba{24, 22, 22, 255};
constexpr Rgba redRgba{214, 34, 42, 255};
constexpr Rgba blueRgba{34, 96, 196, 255};
constexpr Rgba magentaRgba{222, 48, 150, 255};
constexpr Rgba orangeRgba{244, 142, 24, 255};

constexpr Point centre{484.0, 470.0};

class Painter {
public:
    explicit Painter(Image& image) : image_(image), rasterizer_(4) {}

    // A brush stroke that swells from a thin head and thins out again at its tail.
    void brush(const std::vector<Point>& points, double width, Rgba colour, double head = 0.2,
               double tail = 0.35) {
        Shape shape;
        // brushWidths defaults endShare to 0.25, so both ends narrow to a quarter of the width.
        shape.addStroke(points, brushWidths(points, width, head, tail));
        rasterizer_.fill(image_, shape, colour);
    }

private:
    Image& image_;
    Rasterizer rasterizer_;
};

void paintSpiral(Painter& painter) {
    // The spiral swells over its first 30% from the centre and thins only over its last 12%.
    painter.brush(spiral(centre, 6.0, 118.0, 200.0, 2.6), 19.0, greenRgba, 0.3, 0.12);
}

void paintBlackRing(Painter& painter) {
    struct Arc {
        double radiusX, radiusY, from, to, width;
    };
    // Each arc spans its own angle range in onEllipse's clockwise degrees, with unpainted gaps
    // between them, so the ring is broken rather than closed.
    const Arc arcs[] = {{160, 150, -150, -60, 20}, {170, 160, -45, 35, 18},
                        {158, 168, 50, 130, 22},   {176, 158, 142, 205, 17},
                        {196, 186, -20, 60, 9},    {190, 200, 150, 230, 9}};
    for (const Arc& a : arcs) {
        painter.brush(ellipseArc(centre, a.radiusX, a.radiusY, a.from, a.to), a.width, blackRgba);
    }
}

void paintRedArcs(Painter& painter) {
    const double radii[] = {230.0, 262.0, 294.0};
    const double spans[][2] = {{-168, -40}, {-155, -25}, {-140, -52}};
    for (int i = 0; i < 3; ++i) {
        painter.brush(circleArc(centre, radii[i], spans[i][0], spans[i][1]), 17.0 - 2.0 * i,
                      redRgba);
    }
}

// Rows of short dashes, each row running outwards along a ray, the rays fanning from straight
// up to the right.
void paintBlueFans(Painter& painter) {
    for (int ray = 0; ray < 6; ++ray) {
        const double angle = -75.0 + 15.0 * ray;
        for (int dash = 0; dash < 4; ++dash) {
            // Odd rays start 6 pixels farther out, staggering the dashes; each dash ends 2.5
            // degrees further clockwise, and its midpoint is nudged to bend it slightly.
            const double inner = 310.0 + 34.0 * dash + 6.0 * (ray % 2);
            const Point from = onEllipse(centre, inner, inner, angle);
            const Point to = onEllipse(centre, inner + 26.0, inner + 26.0, angle + 2.5);
            painter.brush({from, (from + to) * 0.5 + Point{1.5, -1.5}, to}, 13.0, blueRgba, 0.3,
                          0.5);
        }
    }
}

// Feathers curving out from under the centre to the lower left and right, like spread wings.
void paintWings(Painter& painter) {
    // side is -1 for the left wing and +1 for the right, mirroring every x offset.
    for (int side = -1; side <= 1; side += 2) {
        for (int feather = 0; feather < 5; ++feather) {
            const Point root{centre.x + side * (70.0 + 12.0 * feather),
                             centre.y + 210.0 + 22.0 * feather};
            const Point bulge{centre.x + side * 270.0, centre.y + 120.0 + 48.0 * feather};
            const Point tip{centre.x + side * (440.0 - 28.0 * feather),
                            centre.y + 270.0 + 50.0 * feather};
            // Later feathers sit lower and are thinner, with widths from 24 down to 16.
            painter.brush(quadraticCurve(root, bulge, tip), 24.0 - 2.0 * feather, magentaRgba, 0.1,
                          0.6);
        }
    }
}

void paintOrangeFlecks(Painter& painter) {
    // A fixed seed keeps the flecks in the same places on every run.
    Random random(0x0F0CA71A);
    for (int i = 0; i < 14; ++i) {
        const double angle = random.uniform(-180.0, 180.0);
        const double radius = random.uniform(210.0, 330.0);
        const Point from = onEllipse(centre, radius, radius * 0.95, angle);
        // Each fleck is 32 pixels long, turned 60 to 120 degrees from the radial direction, so it
        // lies roughly across the rings.
        const Point to = from + onEllipse({}, 32.0, 32.0, angle + random.uniform(60.0, 120.0));
        painter.brush({from, to}, 13.0, orangeRgba, 0.3, 0.5);
    }
}

} // namespace

Image drawLogo() {
    // The default fill is an all-zero Rgba, so unpainted pixels stay fully transparent.
    Image image(logoWidth, logoHeight);
    Painter painter(image);
    paintWings(painter);
    paintRedArcs(painter);
    paintBlueFans(painter);
    paintBlackRing(painter);
    paintSpiral(painter);
    paintOrangeFlecks(painter);
    return image;
}

} // namespace assetgen
