/*
 * Builds the capacity chart of a CapacityCurve and attaches one to each pile of a handed-in book.
 * capacityFigure gives each accepted segment of the curve its own piece of the Ra and Rc series,
 * adds the optional Ra,req and N lines and the design mark, and sizes the y axis from the largest
 * value among them. pileCurve recomputes a pile's curve from its kept inputs. addCapacityFigures
 * stores that curve in the book section with the same index. bookWithFigures builds the book
 * first, so those sections exist.
 */
#include "engine/charts/capacityfigure.h"

#include "engine/core/roundstep.h"

#include "engine/module1/module1calc.h"
#include "engine/module3/module3calc.h"
#include "engine/report/handinassembly.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sp::charts {

namespace {

// About this many intervals between the round ticks of the capacity axis.
constexpr int kTickCount = 6;
// Room above the highest line, so that it does not run along the frame.
constexpr double kHeadroom = 1.08;


// The axis's end: the next round tick at or above `top`.
double roundTop(double top) {
    // A top of zero, below zero or NaN fails this test, and the axis then ends at 1.
    if (!(top > 0.0))
        return 1.0;
    const double step = core::roundStep(top / kTickCount);
    // With a step of 200, a top of 1000 whose division comes out as 5.0000000001 would round up to
    // 1200; the small tolerance keeps it at 1000.
    return std::ceil(top / step - 1e-9) * step;
}

handin::ChartSeries horizontal(const char* name, handin::SeriesRole role, double value, double xEnd) {
    handin::ChartSeries line;
    line.name = name;
    line.role = role;
    line.pieces.push_back({{0.0, value}, {xEnd, value}});
    return line;
}

std::string depthText(double hr) { return handin::grouped(hr, 0); }

} // namespace

std::string capacityCaption(int number, const std::string& pileName) {
    return "图 " + std::to_string(number) + "  " + pileName + " " + kCapacityTitle;
}

handin::LineChart capacityFigure(const CapacityCurve& curve, const std::string& caption, FigureMedium medium) {
    const bool page = medium == FigureMedium::Page;
    handin::LineChart chart;
    chart.caption = caption;
    // A curve with no sampled range still gets an x axis from 0 to 1, and the horizontal lines
    // below end where this axis ends.
    chart.x = {page ? kFigureXTitle : kWindowXTitle, 0.0, curve.hrEnd > 0.0 ? curve.hrEnd : 1.0};

    handin::ChartSeries ra{kFigureRaName, handin::SeriesRole::Ra, {}};
    handin::ChartSeries rc{kFigureRcName, handin::SeriesRole::Rc, {}};
    double top = 0.0;
    // Each segment is a run of accepted points, so its own piece breaks both lines at every
    // refused depth instead of joining across the gap.
    for (const CurveSegment& s : curve.segments()) {
        std::vector<handin::ChartPoint> raPiece;
        std::vector<handin::ChartPoint> rcPiece;
        for (std::size_t i = s.begin; i < s.end; ++i) {
            const CurvePoint& p = curve.points[i];
            raPiece.push_back({p.hr, p.ra});
            rcPiece.push_back({p.hr, p.rc});
            top = std::max({top, p.ra, p.rc});
        }
        ra.pieces.push_back(std::move(raPiece));
        rc.pieces.push_back(std::move(rcPiece));
    }
    chart.series.push_back(std::move(ra));
    chart.series.push_back(std::move(rc));
    if (curve.raRequired) {
        chart.series.push_back(
            horizontal(kFigureRaRequiredName, handin::SeriesRole::RaRequired, *curve.raRequired, chart.x.to));
        top = std::max(top, *curve.raRequired);
    }
    if (curve.axialForce) {
        chart.series.push_back(
            horizontal(kFigureAxialForceName, handin::SeriesRole::AxialForce, *curve.axialForce, chart.x.to));
        top = std::max(top, *curve.axialForce);
    }
    if (curve.design) {
        chart.mark = handin::ChartMark{kFigureDesignName,
                                       {{curve.design->hr, curve.design->ra}, {curve.design->hr, curve.design->rc}}};
        top = std::max({top, curve.design->ra, curve.design->rc});
    }
    // Headroom is applied before rounding: a top of 1000 becomes 1080, and the axis ends at the
    // first round tick at or above that.
    chart.y = {page ? kFigureYTitle : kWindowYTitle, 0.0, roundTop(top * kHeadroom)};

    // A plateau that starts at or past the range end leaves nothing to shade.
    if (curve.plateauStart < curve.hrEnd)
        chart.band = handin::ChartBand{curve.plateauStart, curve.hrEnd, kFigurePlateauName};
    for (const CurveGap& gap : curve.gaps)
        chart.notes.push_back("注：h_{r} 为 " + depthText(gap.from) + " ~ " + depthText(gap.to) +
                              " mm 时不能计算，曲线在此断开：" + gap.message);
    return chart;
}

std::optional<CapacityCurve> pileCurve(const report::ReportDocuments& documents, std::size_t index) {
    CapacityCurve curve;
    // Module 3 inputs are looked for before module 1, and the first match decides which
    // calculation runs.
    if (const auto* inputs = documents.inputsOf<module3::Inputs>(index))
        curve = capacityCurve(*inputs);
    else if (const auto* inputs = documents.inputsOf<module1::Inputs>(index))
        curve = capacityCurve(*inputs);
    else // module 2's socket runs through its layers; or no inputs were kept
        return std::nullopt;
    if (!curve.ok)
        return std::nullopt;
    return curve;
}

void addCapacityFigures(handin::HandInBook& book, const report::ReportDocuments& documents) {
    int number = 0;
    // Book piles and document sections share the index k. The number counts only piles that get a
    // figure, so figures are numbered without holes: if only piles 0 and 2 have curves, they
    // become figures 1 and 2.
    for (std::size_t k = 0; k < book.piles.size(); ++k) {
        const std::optional<CapacityCurve> curve = pileCurve(documents, k);
        if (!curve)
            continue;
        handin::PileSection& pile = book.piles[k];
        pile.figure = capacityFigure(*curve, capacityCaption(++number, pile.pileName));
    }
}

handin::HandInBook bookWithFigures(const report::ReportDocuments& documents, handin::TitleBlock title,
                                   std::string programLine) {
    // The figures go into sections that bookOf creates, so the book must exist before
    // addCapacityFigures runs.
    handin::HandInBook book = report::bookOf(documents, std::move(title), std::move(programLine));
    addCapacityFigures(book, documents);
    return book;
}

} // namespace sp::charts
