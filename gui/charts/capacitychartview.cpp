#include "gui/charts/capacitychartview.h"

#include "gui/charts/axisticks.h"
#include "engine/charts/capacityfigure.h"
#include "gui/charts/chartparts.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sp::gui::charts {

namespace {

const QColor kRaColour(0x1f, 0x5f, 0xbf);
const QColor kRcColour(0xc0, 0x50, 0x20);

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

void attach(QChart* chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

// Ra solid and Rc dashed, Ra,req and N dash-dotted in the colour of the line each is read against:
// told apart by their pattern as well as their colour, in the legend too, as in the book's figure.
QPen linePen(const QColor& colour, double width, Qt::PenStyle style) {
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setStyle(style);
    return pen;
}

// A name of the figure as the chart shows it: its markup dropped ("R_{a}" reads "Ra").
QString plain(const std::string& markup) { return QString::fromStdString(sp::handin::plainText(markup)); }

const sp::handin::ChartSeries* seriesOf(const sp::handin::LineChart& figure, sp::handin::SeriesRole role) {
    for (const sp::handin::ChartSeries& series : figure.series)
        if (series.role == role)
            return &series;
    return nullptr;
}

// Piece `k` of a series as a line under the series' name.
QLineSeries* pieceLine(const sp::handin::ChartSeries& series, std::size_t k, const QPen& pen) {
    auto* line = new QLineSeries;
    line->setName(plain(series.name));
    line->setPen(pen);
    if (k < series.pieces.size())
        for (const sp::handin::ChartPoint& p : series.pieces[k])
            line->append(p.x, p.y);
    return line;
}

} // namespace

QString capacityTitle(const sp::charts::CapacityCurve& curve) {
    QString title = QString::fromUtf8(sp::charts::kCapacityTitle);
    if (!curve.pile.empty())
        title += QStringLiteral("<br>") + QString::fromStdString(curve.pile).toHtmlEscaped();
    return QStringLiteral("<center>%1</center>").arg(title);
}

CapacitySeries buildCapacityChart(QChart* chart, const sp::charts::CapacityCurve& curve) {
    if (!curve.ok) {
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
        chart->setTitle(QString::fromStdString(curve.message));
        return {};
    }
    CapacitySeries out = buildFigureChart(chart, sp::charts::capacityFigure(curve, {}, sp::charts::FigureMedium::Window));
    chart->setTitle(capacityTitle(curve));
    return out;
}

CapacitySeries buildFigureChart(QChart* chart, const sp::handin::LineChart& figure) {
    CapacitySeries out;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Each entry drawn as its series is: a piece of line in its pattern, the design's square mark.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    out.x = new QValueAxis;
    out.x->setTitleText(plain(figure.x.title));
    out.x->setRange(figure.x.from, figure.x.to);
    out.x->setLabelFormat(QStringLiteral("%.0f"));
    out.y = new QValueAxis;
    out.y->setTitleText(plain(figure.y.title));
    out.y->setRange(figure.y.from, figure.y.to);
    out.y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(out.x, Qt::AlignBottom);
    chart->addAxis(out.y, Qt::AlignLeft);
    // Both axes end where the figure ends them, the depths where the samples end, so that the
    // shading reaches the edge; the ticks at round values from 0, as on the book's page.
    roundTicks(out.x);
    roundTicks(out.y);
    const double yTop = out.y->max();

    // The shaded region goes first so that the lines lie over it.
    if (figure.band) {
        auto* upper = new QLineSeries;
        upper->append(figure.band->from, yTop);
        upper->append(figure.band->to, yTop);
        auto* lower = new QLineSeries;
        lower->append(figure.band->from, 0.0);
        lower->append(figure.band->to, 0.0);
        out.plateau = areaBetween(upper, lower);
        out.plateau->setName(plain(figure.band->name));
        out.plateau->setBrush(QColor(0x90, 0x90, 0x90, 60));
        out.plateau->setPen(QPen(QColor(0x90, 0x90, 0x90, 120), 1.0, Qt::DotLine));
        attach(chart, out.plateau, out.x, out.y);
    }

    const sp::handin::ChartSeries* ra = seriesOf(figure, sp::handin::SeriesRole::Ra);
    const sp::handin::ChartSeries* rc = seriesOf(figure, sp::handin::SeriesRole::Rc);
    const std::size_t pieces = ra && rc ? std::min(ra->pieces.size(), rc->pieces.size()) : 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        QLineSeries* raLine = pieceLine(*ra, k, linePen(kRaColour, 2.0, Qt::SolidLine));
        QLineSeries* rcLine = pieceLine(*rc, k, linePen(kRcColour, 2.0, Qt::DashLine));
        attach(chart, raLine, out.x, out.y);
        attach(chart, rcLine, out.x, out.y);
        // One legend entry each, however many pieces the gaps cut the lines into.
        if (!out.ra.isEmpty()) {
            hideFromLegend(chart, raLine);
            hideFromLegend(chart, rcLine);
        }
        out.ra << raLine;
        out.rc << rcLine;
    }

    if (const sp::handin::ChartSeries* required = seriesOf(figure, sp::handin::SeriesRole::RaRequired)) {
        out.raRequired = pieceLine(*required, 0, linePen(kRaColour, 1.5, Qt::DashDotLine));
        attach(chart, out.raRequired, out.x, out.y);
    }
    if (const sp::handin::ChartSeries* force = seriesOf(figure, sp::handin::SeriesRole::AxialForce)) {
        out.axialForce = pieceLine(*force, 0, linePen(kRcColour, 1.5, Qt::DashDotDotLine));
        attach(chart, out.axialForce, out.x, out.y);
    }

    if (figure.mark) {
        out.design = new QScatterSeries;
        out.design->setName(plain(figure.mark->name));
        out.design->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        out.design->setMarkerSize(10.0);
        out.design->setColor(QColor(0x20, 0x20, 0x20));
        out.design->setBorderColor(Qt::white);
        for (const sp::handin::ChartPoint& p : figure.mark->points)
            out.design->append(p.x, p.y);
        attach(chart, out.design, out.x, out.y);
    }
    return out;
}

CapacityChartView::CapacityChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(480, 320);
    setCurve({});
}

void CapacityChartView::setCurve(const sp::charts::CapacityCurve& curve) {
    auto* chart = new QChart;
    m_series = buildCapacityChart(chart, curve);
    replaceChart(this, chart);
}

void paintCapacityChart(QPainter& painter, const QRectF& target, const sp::charts::CapacityCurve& curve) {
    QGraphicsScene scene;
    auto* chart = new QChart; // the scene owns and deletes it
    buildCapacityChart(chart, curve);
    chart->setBackgroundRoundness(0);
    scene.addItem(chart);
    const QRectF area(QPointF(0, 0), target.size());
    chart->setGeometry(area);
    scene.setSceneRect(area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, target, area);
    painter.restore();
}

} // namespace sp::gui::charts
