#include "engine/handin/drawing.h"

#include <algorithm>
#include <cmath>

namespace sp::handin {

namespace {

// The distance between the lines of a hatching, and between the rows and columns of dots, mm.
constexpr double kHatchSpacing = 1.5;
constexpr double kDotSpacing = 1.2;
// How long the stroke of one dot is, mm: short enough to read as a dot at a pen of about 0.2 mm.
constexpr double kDotLength = 0.3;
// Shorter than this a piece is no line: where two edges meet it, or a shape without area.
constexpr double kShortest = 1e-6;

// Where a line of the pattern meets the polygon: the lines are p · normal = c, and `along` is
// p · direction at each crossing; sorted, the crossings pair up into the pieces inside (even-odd).
std::vector<double> crossings(const std::vector<Point>& polygon, Point direction, Point normal, double c) {
    std::vector<double> along;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        const double ua = a.x * normal.x + a.y * normal.y;
        const double ub = b.x * normal.x + b.y * normal.y;
        // Half-open at each edge's upper end, so that a line through a vertex counts it once and an
        // edge lying along the line not at all.
        if ((ua <= c && c < ub) || (ub <= c && c < ua)) {
            const double t = (c - ua) / (ub - ua);
            const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            along.push_back(p.x * direction.x + p.y * direction.y);
        }
    }
    std::sort(along.begin(), along.end());
    return along;
}

Point at(Point direction, Point normal, double v, double c) {
    return {direction.x * v + normal.x * c, direction.y * v + normal.y * c};
}

// The polygon's extent across the lines of one family.
void extent(const std::vector<Point>& polygon, Point normal, double& low, double& high) {
    low = high = polygon.front().x * normal.x + polygon.front().y * normal.y;
    for (const Point& p : polygon) {
        const double u = p.x * normal.x + p.y * normal.y;
        low = std::min(low, u);
        high = std::max(high, u);
    }
}

// Parallel lines `spacing` apart along `direction` (a unit vector), clipped to the polygon. The
// lines lie at whole multiples of the spacing from the paper's corner, so that the hatching of two
// shapes side by side runs on from one into the other.
void hatch(const std::vector<Point>& polygon, Point direction, double spacing, std::vector<Segment>& out) {
    const Point normal{-direction.y, direction.x};
    double low = 0.0, high = 0.0;
    extent(polygon, normal, low, high);
    for (double k = std::floor(low / spacing); k * spacing <= high; k += 1.0) {
        const double c = k * spacing;
        const std::vector<double> along = crossings(polygon, direction, normal, c);
        for (std::size_t i = 0; i + 1 < along.size(); i += 2)
            if (along[i + 1] - along[i] > kShortest)
                out.push_back({at(direction, normal, along[i], c), at(direction, normal, along[i + 1], c)});
    }
}

// Short horizontal strokes on a grid whose every other row is shifted by half a column, each kept
// when it lies wholly inside.
void dots(const std::vector<Point>& polygon, std::vector<Segment>& out) {
    const Point direction{1.0, 0.0};
    const Point normal{0.0, 1.0};
    double low = 0.0, high = 0.0;
    extent(polygon, normal, low, high);
    const double half = kDotLength / 2;
    for (double k = std::floor(low / kDotSpacing); k * kDotSpacing <= high; k += 1.0) {
        const double y = k * kDotSpacing;
        const double shift = std::fmod(std::abs(k), 2.0) == 1.0 ? kDotSpacing / 2 : 0.0;
        const std::vector<double> along = crossings(polygon, direction, normal, y);
        for (std::size_t i = 0; i + 1 < along.size(); i += 2) {
            const double first = std::ceil((along[i] + half - shift) / kDotSpacing);
            for (double j = first; j * kDotSpacing + shift + half <= along[i + 1]; j += 1.0) {
                const double x = j * kDotSpacing + shift;
                out.push_back({{x - half, y}, {x + half, y}});
            }
        }
    }
}

} // namespace

std::vector<Segment> patternLines(const Shape& shape) {
    std::vector<Segment> lines;
    if (!shape.closed || shape.points.size() < 3)
        return lines;
    const double r = std::sqrt(0.5);
    switch (shape.fill) {
    case FillPattern::Hatch:
        hatch(shape.points, {r, -r}, kHatchSpacing, lines); // rising to the right, as a section's hatching
        break;
    case FillPattern::CrossHatch:
        hatch(shape.points, {r, -r}, kHatchSpacing, lines);
        hatch(shape.points, {r, r}, kHatchSpacing, lines);
        break;
    case FillPattern::Dots:
        dots(shape.points, lines);
        break;
    case FillPattern::None:
    case FillPattern::Solid:
        break;
    }
    return lines;
}

} // namespace sp::handin
