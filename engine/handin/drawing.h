#pragma once
// A drawing as content: outlines, fills and texts placed in millimetres on paper, from the
// drawing's top left corner, y down. The engine builds a drawing once (a pile's profile, a site's
// section); the window shows it scaled to fit and the book prints it at its size, so that what
// the engineer sees is what is handed in.

#include <cstdint>
#include <string>
#include <vector>

namespace sp::handin {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0, 255};
inline constexpr Colour kNone{0, 0, 0, 0};

struct Point {
    double x = 0.0; // mm from the left
    double y = 0.0; // mm from the top
    bool operator==(const Point&) const = default;
};

enum class LineStyle { Solid, Dash, Dot, DashDot };

// How a closed shape is filled: a solid colour, or lines in the fill's colour over the paper
// (a cave's hatching, a weak seam's cross-hatching) that read in black and white.
enum class FillPattern { None, Solid, Hatch, CrossHatch, Dots };

struct Shape {
    std::vector<Point> points;
    bool closed = false; // a polygon (the last point joined to the first), else a polyline
    double width = 0.25; // mm; 0 draws no outline
    Colour colour = kBlack;
    LineStyle style = LineStyle::Solid;
    FillPattern fill = FillPattern::None;
    Colour fillColour = kNone;
    bool operator==(const Shape&) const = default;
};

// Where a text's anchor point lies on the text.
enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

struct Label {
    Point at;
    std::string text; // UTF-8 with the book's markup ("z_{r}", "d^{2}")
    double size = 2.5; // mm, the height of the type
    Anchor anchor = Anchor::Left;
    Colour colour = kBlack;
    bool operator==(const Label&) const = default;
};

struct Drawing {
    // "ZH4 桩身与钻孔剖面": the window's title over it, the book's caption under it (with the
    // figure's number the book gives it). Everything else, the legend too, is shapes and labels.
    std::string caption;
    double width = 160.0;  // mm
    double height = 200.0; // mm
    // Drawn in order: shapes, then labels on top.
    std::vector<Shape> shapes;
    std::vector<Label> labels;
    bool operator==(const Drawing&) const = default;
};

// The lines that draw a closed shape's fill pattern (Hatch, CrossHatch; Dots as short strokes),
// clipped to the shape, in mm: the same lines on screen, in a picture and on paper. Empty for a
// shape that is not closed or has no pattern.
struct Segment {
    Point from, to;
    bool operator==(const Segment&) const = default;
};
std::vector<Segment> patternLines(const Shape& shape);

} // namespace sp::handin
