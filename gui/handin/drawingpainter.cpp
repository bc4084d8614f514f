/*
 * Paints a Drawing, given in its own units, scaled to fit a target rectangle, and measures its
 * labels. paintDrawing sets one uniform transform and paints every shape: solid fill, then pattern
 * lines, then outline. It then paints every label over the shapes. setLabel typesets labels at
 * kTypeUnits per drawing unit, and the painter scales them back down. labelRect uses the same
 * setting, so its box matches what paintLabel draws.
 */
#include "gui/handin/drawingpainter.h"

#include "gui/handin/richtext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sp::gui::handin {

namespace {

using sp::handin::Anchor;
using sp::handin::Colour;
using sp::handin::Drawing;
using sp::handin::FillPattern;
using sp::handin::Label;
using sp::handin::LineStyle;
using sp::handin::Shape;

// The pen of a fill pattern's lines, mm.
constexpr double kPatternWidth = 0.18;
// Type is set at this many units to the millimetre and scaled down, so that a font's whole pixel
// sizes still give any size in mm to a hundredth.
constexpr double kTypeUnits = 100.0;

QColor colourOf(Colour c) { return QColor(c.r, c.g, c.b, c.a); }

QPolygonF polygonOf(const Shape& shape) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(shape.points.size()));
    for (const auto& p : shape.points)
        polygon << QPointF(p.x, p.y);
    return polygon;
}

// Dashes in mm whatever the pen's width: Qt counts a pattern in widths.
QPen outlinePen(const Shape& shape) {
    QPen pen(colourOf(shape.colour), shape.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    std::vector<double> mm;
    switch (shape.style) {
    case LineStyle::Solid:
        // Dashed pens keep flat caps, because square caps would lengthen every dash by the pen
        // width.
        pen.setCapStyle(Qt::SquareCap);
        return pen;
    case LineStyle::Dash:
        mm = {3.0, 1.5};
        break;
    case LineStyle::Dot:
        mm = {0.5, 0.8};
        break;
    case LineStyle::DashDot:
        mm = {4.0, 1.0, 0.5, 1.0};
        break;
    }
    QList<qreal> pattern;
    // Example: width 0.5 with the dash {3, 1.5} gives the pattern {6, 3} in widths, which Qt draws
    // as 3 and 1.5 long.
    for (double length : mm)
        pattern << length / shape.width;
    pen.setDashPattern(pattern);
    return pen;
}

void paintShape(QPainter& painter, const Shape& shape) {
    if (shape.points.empty())
        return;
    const QPolygonF polygon = polygonOf(shape);
    // Only closed shapes get a solid fill, and a fully transparent fill colour is skipped.
    if (shape.closed && shape.fill == FillPattern::Solid && shape.fillColour.a > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(shape.fillColour));
        painter.drawPolygon(polygon);
    }
    const std::vector<sp::handin::Segment> lines = sp::handin::patternLines(shape);
    // Pattern lines are drawn in the fill colour with a thin fixed pen, all in one path, after the
    // solid fill.
    if (!lines.empty() && shape.fillColour.a > 0) {
        painter.setPen(QPen(colourOf(shape.fillColour), kPatternWidth, Qt::SolidLine, Qt::FlatCap));
        QPainterPath path;
        for (const auto& s : lines) {
            path.moveTo(s.from.x, s.from.y);
            path.lineTo(s.to.x, s.to.y);
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // The outline is drawn last, so it lies over the fill and the pattern. An open shape needs at
    // least two points to draw.
    if (shape.width > 0 && shape.colour.a > 0) {
        painter.setPen(outlinePen(shape));
        painter.setBrush(Qt::NoBrush);
        if (shape.closed)
            painter.drawPolygon(polygon);
        else if (polygon.size() > 1)
            painter.drawPolyline(polygon);
    }
}

// A label's markup set on one line: its runs of one script level each, in type units from the
// anchor point, and the box the line takes.
struct SetLabel {
    struct Run {
        QString text;
        QFont font;
        QPointF at; // on the run's baseline
    };
    std::vector<Run> runs;
    QRectF box;
};

SetLabel setLabel(const Label& label, const QString& family) {
    SetLabel set;
    // Example: size 2.5 and a fragment scale of 0.7 give a 175-pixel font, which is 1.75 units
    // once scaled down. The size never drops below 1 pixel.
    const double em = label.size * kTypeUnits;
    auto fontAt = [&](double scale) {
        QFont font(family);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(em * scale))));
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    };
    double width = 0;
    for (const Fragment& fragment : parseMarkup(label.text)) {
        const QFont font = fontAt(fragment.scale);
        // Runs follow each other by their advances. A positive rise lifts the run, since page y
        // grows downward.
        set.runs.push_back({fragment.text, font, QPointF(width, -fragment.rise * em)});
        width += QFontMetricsF(font).horizontalAdvance(fragment.text);
    }
    // The box uses the full-size font's metrics, even when some runs are sub- or superscripts.
    const QFontMetricsF metrics(fontAt(1.0));
    const double ascent = metrics.ascent();
    const double descent = metrics.descent();

    double x = 0;
    // Centred anchors shift left by half the width and right anchors by the whole width. Left
    // anchors stay at 0.
    switch (label.anchor) {
    case Anchor::Top:
    case Anchor::Centre:
    case Anchor::Bottom:
        x = -width / 2;
        break;
    case Anchor::TopRight:
    case Anchor::Right:
    case Anchor::BottomRight:
        x = -width;
        break;
    default:
        break;
    }
    double baseline = 0;
    // Top anchors put the box's top at the anchor and middle anchors centre the ascent–descent box
    // on it. Bottom anchors, the default, put the box's bottom there.
    switch (label.anchor) {
    case Anchor::TopLeft:
    case Anchor::Top:
    case Anchor::TopRight:
        baseline = ascent;
        break;
    case Anchor::Left:
    case Anchor::Centre:
    case Anchor::Right:
        baseline = (ascent - descent) / 2;
        break;
    default:
        baseline = -descent;
        break;
    }
    for (SetLabel::Run& run : set.runs)
        run.at += QPointF(x, baseline);
    set.box = QRectF(x, baseline - ascent, width, ascent + descent);
    return set;
}

void paintLabel(QPainter& painter, const Label& label, const QString& family) {
    if (label.text.empty() || !(label.size > 0))
        return;
    const SetLabel set = setLabel(label, family);
    painter.save();
    painter.translate(label.at.x, label.at.y);
    // This scaling undoes the kTypeUnits magnification used by setLabel.
    painter.scale(1.0 / kTypeUnits, 1.0 / kTypeUnits);
    painter.setPen(colourOf(label.colour));
    for (const SetLabel::Run& run : set.runs) {
        painter.setFont(run.font);
        painter.drawText(run.at, run.text);
    }
    painter.restore();
}

} // namespace

QRectF labelRect(const sp::handin::Label& label) {
    if (label.text.empty() || !(label.size > 0))
        return QRectF(label.at.x, label.at.y, 0, 0);
    // The box is set in type units and divided back into drawing units around the anchor.
    const QRectF box = setLabel(label, bookFontFamily()).box;
    return QRectF(label.at.x + box.x() / kTypeUnits, label.at.y + box.y() / kTypeUnits, box.width() / kTypeUnits,
                  box.height() / kTypeUnits);
}

void paintDrawing(QPainter& painter, const Drawing& drawing, const QRectF& target) {
    if (!(drawing.width > 0) || !(drawing.height > 0) || target.isEmpty())
        return;
    // The scale is uniform and the result is centred. A 200×100 drawing in a 100×100 target gets
    // scale 0.5 and sits 25 units down from the target's top.
    const double scale = std::min(target.width() / drawing.width, target.height() / drawing.height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.center().x() - drawing.width * scale / 2,
                      target.center().y() - drawing.height * scale / 2);
    painter.scale(scale, scale);
    for (const Shape& shape : drawing.shapes)
        paintShape(painter, shape);
    const QString family = bookFontFamily();
    for (const Label& label : drawing.labels)
        paintLabel(painter, label, family);
    painter.restore();
}

} // namespace sp::gui::handin
