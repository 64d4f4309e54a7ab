/*
 * Renders a whorl fingerprint as per-pixel ink levels and piece numbers. cutRidges splits each
 * ridge into pieces, some opened by a short break, from a fixed seed, so every run gives the same
 * print. pieceAt maps any point to the piece under it by its distance from the core segment and
 * its angle around it. drawFingerprint samples each pixel on a 4 x 4 grid through pieceAt. It sets
 * ink from the share of inked samples, gives the pixel to the piece most samples hit, and totals
 * each piece's rows and pixels.
 */
#include "tools/asset_generator/fingerprint.h"

#include "tools/asset_generator/deterministic_math.h"
#include "tools/asset_generator/geometry.h"
#include "tools/asset_generator/random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

constexpr int samplesPerAxis = 4; // in each pixel
constexpr double ridgePeriod = 13.2;
constexpr double ridgeHalfWidth = 2.7;
constexpr int outerRidge = 11; // the outline; ridge 0 is the core
constexpr Point coreTop{202.0, 170.0};
constexpr Point coreBottom{206.0, 206.0};
constexpr double pieceLength = 55.0; // pixels along a ridge per piece
constexpr double gapHalfLength = 4.0;
constexpr double gapChance = 0.4;

// How one ridge is divided: piece boundaries are evenly spaced in angle around the core.
struct RidgeCuts {
    int pieces = 1;
    double offset = 0.0;                  // in pieces
    std::vector<std::uint8_t> gapAtStart; // per piece: whether a break opens it
    double gapHalfAngle = 0.0;            // in pieces
    int firstPiece = 0;                   // global number of this ridge's piece 0
};

std::vector<RidgeCuts> cutRidges() {
    Random random(0xF1A6E7);
    std::vector<RidgeCuts> ridges(outerRidge + 1);
    int next = 0;
    for (int k = 0; k <= outerRidge; ++k) {
        RidgeCuts& cuts = ridges[static_cast<std::size_t>(k)];
        const double circumference = 2.0 * pi * k * ridgePeriod;
        // Pieces come from the ridge's length rounded to whole pieces: ridge 5 is 2π·5·13.2 ≈
        // 414.7 pixels round, and 414.7 / 55 + 0.5 = 8.04 gives 8 pieces; ridge 0 has no length
        // and gets 1.
        cuts.pieces = std::max(1, static_cast<int>(circumference / pieceLength + 0.5));
        cuts.offset = random.uniform(0.0, 1.0);
        // The break's half length expressed in pieces: for ridge 5, 4 / 414.7 × 8 ≈ 0.077 of a
        // piece on each side of a boundary.
        cuts.gapHalfAngle = k > 0 ? gapHalfLength / circumference * cuts.pieces : 0.0;
        for (int j = 0; j < cuts.pieces; ++j) {
            // The outline and the core stay whole.
            const bool gap = random.uniform(0.0, 1.0) < gapChance;
            // A number is drawn for every piece, even where no break may go, so the random
            // sequence later ridges see does not depend on the gap rule.
            cuts.gapAtStart.push_back(gap && k > 0 && k < outerRidge && cuts.pieces > 1);
        }
        cuts.firstPiece = next;
        next += cuts.pieces;
    }
    return ridges;
}

// A gentle wobble, so that the ridges are not perfect geometric curves.
Point warp(Point p) {
    return {p.x + 2.6 * sine(0.021 * p.y + 0.7) + 1.4 * sine(0.043 * p.y + 2.1),
            p.y + 2.2 * sine(0.018 * p.x + 1.3)};
}

// The piece of the ridge through `p`, or -1 if `p` lies between ridges or in a break.
int pieceAt(Point p, const std::vector<RidgeCuts>& ridges) {
    const Point w = warp(p);
    const Point axis = coreBottom - coreTop;
    // The rings surround the segment from coreTop to coreBottom rather than a point: t clamps the
    // projection onto it, so away is the offset from its nearest point and the rings come out
    // elongated.
    const double t = std::clamp(dot(w - coreTop, axis) / dot(axis, axis), 0.0, 1.0);
    const Point away = w - (coreTop + axis * t);
    const double rings = length(away) / ridgePeriod;
    const double nearest = std::floor(rings + 0.5);
    // A point is inked only within ridgeHalfWidth of its nearest ridge's centre line: at distance
    // 27, rings is 2.05, 0.6 pixels off ridge 2, inked; at distance 30, rings is 2.27, 3.6 pixels
    // off, paper.
    if (nearest > outerRidge || std::fabs(rings - nearest) * ridgePeriod > ridgeHalfWidth) {
        return -1;
    }
    const RidgeCuts& cuts = ridges[static_cast<std::size_t>(nearest)];
    const double turn = (arcTangent2(away.y, away.x) + pi) / (2.0 * pi); // 0..1
    const double position = turn * cuts.pieces + cuts.offset;
    // The offset can push position up to pieces + 1, so the modulo folds it back onto a valid
    // piece.
    const int j = static_cast<int>(std::floor(position)) % cuts.pieces;
    const double intoPiece = position - std::floor(position);
    const int following = (j + 1) % cuts.pieces;
    // A break straddles a piece's starting boundary, so a point near the end of piece j can fall
    // in the break that opens the following piece.
    if ((cuts.gapAtStart[static_cast<std::size_t>(j)] && intoPiece < cuts.gapHalfAngle) ||
        (cuts.gapAtStart[static_cast<std::size_t>(following)] &&
         1.0 - intoPiece < cuts.gapHalfAngle)) {
        return -1;
    }
    return cuts.firstPiece + j;
}

} // namespace

Fingerprint drawFingerprint(int width, int height) {
    const std::vector<RidgeCuts> ridges = cutRidges();
    const int pieceCount = ridges.back().firstPiece + ridges.back().pieces;

    Fingerprint print;
    print.width = width;
    print.height = height;
    print.ink.assign(static_cast<std::size_t>(width) * height, 0);
    print.piece.assign(static_cast<std::size_t>(width) * height, -1);
    std::vector<double> rowSum(static_cast<std::size_t>(pieceCount), 0.0);
    std::vector<int> pixels(static_cast<std::size_t>(pieceCount), 0);

    constexpr int samplesPerPixel = samplesPerAxis * samplesPerAxis;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The pixel's piece is the one that most of its inked samples belong to.
            std::array<int, samplesPerPixel> hits{};
            int inked = 0;
            for (int s = 0; s < samplesPerPixel; ++s) {
                const Point p{x + (s % samplesPerAxis + 0.5) / samplesPerAxis,
                              y + (s / samplesPerAxis + 0.5) / samplesPerAxis};
                hits[static_cast<std::size_t>(s)] = pieceAt(p, ridges);
                inked += hits[static_cast<std::size_t>(s)] >= 0 ? 1 : 0;
            }
            // Ink is the share of 16 samples scaled to inkLevels and rounded: 5 inked samples give
            // (20 + 8) / 16 = 1, while a single one gives 0 and the pixel stays paper with piece
            // -1.
            const int level =
                (inked * Fingerprint::inkLevels + samplesPerPixel / 2) / samplesPerPixel;
            if (level == 0) {
                continue;
            }
            int owner = -1;
            long best = 0;
            for (const int candidate : hits) {
                const long votes = std::count(hits.begin(), hits.end(), candidate);
                // Ties go to the lower piece number and misses never win; level above 0 needs at
                // least two hits, so owner is a real piece here.
                if (candidate >= 0 && (votes > best || (votes == best && candidate < owner))) {
                    owner = candidate;
                    best = votes;
                }
            }
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            print.ink[at] = static_cast<std::uint8_t>(level);
            print.piece[at] = owner;
            rowSum[static_cast<std::size_t>(owner)] += y;
            ++pixels[static_cast<std::size_t>(owner)];
        }
    }
    print.pieceMeanRow.resize(static_cast<std::size_t>(pieceCount));
    for (std::size_t i = 0; i < print.pieceMeanRow.size(); ++i) {
        print.pieceMeanRow[i] = pixels[i] > 0 ? rowSum[i] / pixels[i] : 0.0;
    }
    print.piecePixels = std::move(pixels);
    return print;
}

} // namespace assetgen
