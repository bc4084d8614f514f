// A closed shape's fill pattern as line segments: every line inside the shape, the lines of a
// hatching the spacing apart, none for a shape that is open or has no pattern.

#include "engine/handin/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace sp::handin;

namespace {

Shape closedShape(std::vector<Point> points, FillPattern fill) {
    Shape s;
    s.points = std::move(points);
    s.closed = true;
    s.fill = fill;
    s.fillColour = kBlack;
    return s;
}

Shape square(double x, double y, double side, FillPattern fill) {
    return closedShape({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, fill);
}

// Whether p lies inside the polygon or on its edge (within `tolerance` mm).
bool inside(const std::vector<Point>& polygon, Point p, double tolerance = 1e-9) {
    bool in = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = polygon[i], b = polygon[j];
        // On the edge?
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(a.x + t * ex - p.x, a.y + t * ey - p.y) <= tolerance)
            return true;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

double length(const Segment& s) { return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y); }

} // namespace

// A concave L, a triangle, a notched shape and a diamond whose vertices and two edges lie on hatch
// lines: each pattern's lines lie inside, their ends and their middles.
TEST(PatternLines, LieInsideAnySimplePolygon) {
    const double q = 1.5 * std::sqrt(2.0); // x + y of consecutive hatch lines differ by this
    const std::vector<std::vector<Point>> polygons = {
        {{0, 0}, {20, 0}, {20, 6}, {6, 6}, {6, 20}, {0, 20}},       // an L, concave
        {{3, 1}, {17, 9}, {2, 14}},                                  // a triangle
        {{5 * q, 0}, {10 * q, 5 * q}, {5 * q, 10 * q}, {0, 5 * q}}, // a diamond, vertices and edges on hatch lines
        {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}},                // a notch from below
    };
    for (const FillPattern fill : {FillPattern::Hatch, FillPattern::CrossHatch, FillPattern::Dots}) {
        for (const auto& polygon : polygons) {
            const std::vector<Segment> lines = patternLines(closedShape(polygon, fill));
            ASSERT_GT(lines.size(), 3u) << static_cast<int>(fill);
            for (const Segment& s : lines) {
                const Point middle{(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2};
                for (const Point& p : {s.from, s.to, middle})
                    EXPECT_TRUE(inside(polygon, p, 1e-6))
                        << "fill " << static_cast<int>(fill) << " at " << p.x << ", " << p.y;
                EXPECT_GT(length(s), 0.0);
            }
        }
    }
}

// A 15 mm square: its 45° hatching is one line per 1.5 mm across its diagonal, each ending on the
// square's edges; cross-hatching doubles it with the other diagonal; dots are short and many.
TEST(PatternLines, ASquaresHatching) {
    const std::vector<Segment> hatch = patternLines(square(0, 0, 15, FillPattern::Hatch));
    // Across the diagonal, 15·√2 mm at 1.5 mm: the lines through the two far corners are a point.
    const double diagonal = 15 * std::sqrt(2.0);
    EXPECT_NEAR(static_cast<double>(hatch.size()), diagonal / 1.5, 1.0);
    double total = 0;
    for (const Segment& s : hatch) {
        // Rising to the right, 45°.
        EXPECT_NEAR(s.to.x - s.from.x, -(s.to.y - s.from.y), 1e-9);
        total += length(s);
    }
    // The lines cover the square's area at their spacing.
    EXPECT_NEAR(total * 1.5, 15.0 * 15.0, 15.0 * 1.5 * 2);
    // Lines at whole multiples of the spacing from the paper's corner, so neighbours line up.
    for (const Segment& s : hatch) {
        const double c = (s.from.x + s.from.y) / std::sqrt(2.0) / 1.5;
        EXPECT_NEAR(c, std::round(c), 1e-9);
    }

    const std::vector<Segment> cross = patternLines(square(0, 0, 15, FillPattern::CrossHatch));
    EXPECT_NEAR(static_cast<double>(cross.size()), 2.0 * static_cast<double>(hatch.size()), 2.0);
    int falling = 0;
    for (const Segment& s : cross)
        falling += std::abs((s.to.x - s.from.x) - (s.to.y - s.from.y)) < 1e-9 ? 1 : 0;
    EXPECT_NEAR(falling, static_cast<int>(hatch.size()), 1);

    const std::vector<Segment> dots = patternLines(square(0, 0, 15, FillPattern::Dots));
    EXPECT_GT(dots.size(), 100u);
    for (const Segment& s : dots)
        EXPECT_LT(length(s), 0.5);
}

TEST(PatternLines, NoneForAnOpenShapeOrNoPattern) {
    Shape open = square(0, 0, 10, FillPattern::Hatch);
    open.closed = false;
    EXPECT_TRUE(patternLines(open).empty());
    EXPECT_TRUE(patternLines(square(0, 0, 10, FillPattern::Solid)).empty());
    EXPECT_TRUE(patternLines(square(0, 0, 10, FillPattern::None)).empty());
    // Two points are no area; a shape too thin for a line between its ends has none either.
    EXPECT_TRUE(patternLines(closedShape({{0, 0}, {10, 10}}, FillPattern::Hatch)).empty());
    EXPECT_TRUE(patternLines(closedShape({{0, 0}, {10, 0}, {10, 0}, {0, 0}}, FillPattern::CrossHatch)).empty());
}
