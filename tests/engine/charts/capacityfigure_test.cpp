/*
 * Checks capacityFigure, which turns a CapacityCurve into a line chart, and bookWithFigures, which
 * attaches such a chart to each pile of a hand-in book. The Ra and Rc series keep only accepted
 * samples and break at every gap. The required Ra and N run flat across the whole range, a band
 * covers the depths past plateauStart, a vertical mark joins the design's Ra and Rc, and each gap
 * adds a note with its message. Piles of modules 1 and 3 get the figure their kept inputs draw,
 * numbered among the figures; module 2 piles, and piles whose kept inputs are absent or of another
 * type, get none.
 */
#include "engine/charts/capacityfigure.h"

#include "engine/module1/module1reports.h"
#include "engine/module1/module1session.h"
#include "engine/module2/module2session.h"
#include "engine/module3/module3session.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace sp;
using namespace sp::charts;
using handin::ChartPoint;
using handin::SeriesRole;

namespace {

using Piece = std::vector<std::pair<double, double>>;

// Flattens points to (x, y) pairs so that whole pieces compare with == and print on failure.
Piece pieceOf(const std::vector<ChartPoint>& points) {
    Piece piece;
    for (const ChartPoint& p : points)
        piece.emplace_back(p.x, p.y);
    return piece;
}

// One Piece per unbroken stretch of the series, in the series' order.
std::vector<Piece> piecesOf(const handin::ChartSeries& series) {
    std::vector<Piece> pieces;
    for (const auto& points : series.pieces)
        pieces.push_back(pieceOf(points));
    return pieces;
}

// accepted sets everything an accepted sample carries.
CurvePoint accepted(double hr, double ra, double rc) {
    CurvePoint p;
    p.hr = hr;
    p.accepted = true;
    p.ra = ra;
    p.rc = rc;
    return p;
}

// refused sets only hr and the message, leaving accepted and both values at CurvePoint's defaults.
CurvePoint refused(double hr, const std::string& why) {
    CurvePoint p;
    p.hr = hr;
    p.refusal = why;
    return p;
}

// Refused from 0 to 1000 and again from 2000 to 2500; the plateau from 2500 on.
CapacityCurve brokenCurve() {
    // deq 625 puts plateauStart 2500 at 4 times deq, matching row 8. The design at 1500 mm, with
    // Ra 1200 and Rc 5000, is one of the accepted samples.
    CapacityCurve curve;
    curve.ok = true;
    curve.deq = 625.0;
    curve.hrEnd = 3000.0;
    curve.plateauStart = 2500.0;
    curve.plateauRow = 8;
    curve.points = {refused(0, "浅"),           refused(500, "浅"),           accepted(1000, 1000, 5000),
                    accepted(1500, 1200, 5000), refused(2000, "中间"),         accepted(2500, 1500, 5000),
                    accepted(3000, 1500, 5000)};
    curve.gaps = {{0, 1000, "浅"}, {2000, 2500, "中间"}};
    curve.design = DesignMark{1500, 1200, 5000};
    return curve;
}

// The figure a pile's inputs give, as the book should hold it.
void expectSameFigure(const handin::LineChart& got, const handin::LineChart& want) {
    // Compares caption, axis ends, series by their pieces, band start, mark points and notes. Axis
    // titles and series names are left out, which lets the window's figure be checked against the
    // page's.
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.x.to, want.x.to);
    EXPECT_EQ(got.y.to, want.y.to);
    ASSERT_EQ(got.series.size(), want.series.size());
    for (std::size_t k = 0; k < got.series.size(); ++k)
        EXPECT_EQ(piecesOf(got.series[k]), piecesOf(want.series[k])) << got.series[k].name;
    ASSERT_EQ(got.band.has_value(), want.band.has_value());
    if (got.band) {
        EXPECT_EQ(got.band->from, want.band->from);
    }
    ASSERT_TRUE(got.mark && want.mark);
    EXPECT_EQ(pieceOf(got.mark->points), pieceOf(want.mark->points));
    EXPECT_EQ(got.notes, want.notes);
}

// Each pile gets its own moment, with the minute advancing by the pile index.
core::Moment momentOf(int pile) { return {2026, 12, 10, 9, 30 + pile, 0}; }

} // namespace

TEST(CapacityFigure, LinesBreakAtTheGapsAndTheRequiredValuesRunAcross) {
    CapacityCurve curve = brokenCurve();
    curve.raRequired = 1300.0;
    curve.axialForce = 5200.0;
    const handin::LineChart chart = capacityFigure(curve, "图 2  ZH4 承载力随嵌岩深度变化");

    EXPECT_EQ(chart.caption, "图 2  ZH4 承载力随嵌岩深度变化");
    EXPECT_EQ(chart.x.title, kFigureXTitle);
    EXPECT_EQ(chart.y.title, kFigureYTitle);
    EXPECT_EQ(chart.x.from, 0.0);
    EXPECT_EQ(chart.x.to, 3000.0);
    EXPECT_EQ(chart.y.from, 0.0);
    // The y axis runs from 0 to 6000: the highest value, N 5200, plus headroom, rounded up to the
    // next round tick.
    EXPECT_EQ(chart.y.to, 6000.0) << "5200 with its headroom, up to the next round tick";

    ASSERT_EQ(chart.series.size(), 4u);
    const std::pair<const char*, SeriesRole> order[] = {{"R_{a}", SeriesRole::Ra},
                                                         {"R_{c}", SeriesRole::Rc},
                                                         {"R_{a,req}", SeriesRole::RaRequired},
                                                         {"N", SeriesRole::AxialForce}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(chart.series[k].name, order[k].first);
        EXPECT_EQ(chart.series[k].role, order[k].second);
    }
    // Ra and Rc keep only accepted samples. The refused samples at 0, 500 and 2000 drop out and
    // split each series into 1000–1500 and 2500–3000. The required values span 0 to hrEnd as one
    // piece whatever the gaps.
    EXPECT_EQ(piecesOf(chart.series[0]), (std::vector<Piece>{{{1000, 1000}, {1500, 1200}}, {{2500, 1500}, {3000, 1500}}}));
    EXPECT_EQ(piecesOf(chart.series[1]), (std::vector<Piece>{{{1000, 5000}, {1500, 5000}}, {{2500, 5000}, {3000, 5000}}}));
    EXPECT_EQ(piecesOf(chart.series[2]), (std::vector<Piece>{{{0, 1300}, {3000, 1300}}}));
    EXPECT_EQ(piecesOf(chart.series[3]), (std::vector<Piece>{{{0, 5200}, {3000, 5200}}}));

    ASSERT_TRUE(chart.band);
    // The band runs from plateauStart to hrEnd, the depths where the table's last row is read.
    EXPECT_EQ(chart.band->from, 2500.0);
    EXPECT_EQ(chart.band->to, 3000.0);
    EXPECT_EQ(chart.band->name, "超出表格范围");
    ASSERT_TRUE(chart.mark);
    EXPECT_EQ(chart.mark->name, "当前设计");
    // The mark is vertical at the design depth, from its Ra up to its Rc.
    EXPECT_EQ(pieceOf(chart.mark->points), (Piece{{1500, 1200}, {1500, 5000}}));

    ASSERT_EQ(chart.notes.size(), 2u);
    // There is one note per gap, in order. Thousands are grouped with a thin space (U+2009), and
    // the gap's message follows the colon.
    EXPECT_EQ(handin::plainText(chart.notes[0]), "注：hr 为 0 ~ 1\u2009000 mm 时不能计算，曲线在此断开：浅");
    EXPECT_EQ(handin::plainText(chart.notes[1]), "注：hr 为 2\u2009000 ~ 2\u2009500 mm 时不能计算，曲线在此断开：中间");
}

TEST(CapacityFigure, WhatTheCurveLacksTheFigureLeavesOut) {
    struct Case {
        const char* name;
        double plateauStart;
        bool design;
        double yTop; // the round tick above the highest value with its headroom
    };
    const Case cases[] = {
        {"plateau at the end of the range, no design", 3000.0, false, 6000.0},
        {"plateau past the range", 3500.0, true, 6000.0},
    };
    // Without raRequired or axialForce only Ra and Rc remain. A plateau at or past hrEnd leaves no
    // band, and the mark appears only with a design. The top stays 6000, set by Rc 5000 with
    // headroom.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapacityCurve curve = brokenCurve();
        curve.plateauStart = c.plateauStart;
        if (!c.design)
            curve.design.reset();
        const handin::LineChart chart = capacityFigure(curve, "图 1");
        EXPECT_EQ(chart.series.size(), 2u) << "no required value, no horizontal line";
        EXPECT_FALSE(chart.band);
        EXPECT_EQ(chart.mark.has_value(), c.design);
        EXPECT_EQ(chart.y.to, c.yTop);
    }
    // A small pile's axis ends on a round tick close above it, not on the next power of ten.
    CapacityCurve small = brokenCurve();
    // For the small pile Rc is 900 and Ra is at most 800, so the axis stops at 1000, the round
    // tick just above 900 with headroom.
    for (CurvePoint& p : small.points)
        if (p.accepted)
            p.rc = 900.0, p.ra = std::min(p.ra / 2, 800.0);
    small.design.reset();
    EXPECT_EQ(capacityFigure(small, "").y.to, 1000.0);
}

TEST(CapacityFigure, ACalculatedCurveStartsItsLinesWhereTheCalculationAcceptsTheDepth) {
    module1::Inputs in;
    in.d = "1500";
    in.hr = "2.0d";
    in.frk = "40";
    in.integrity = "较破碎";
    // A 1500 mm pile in broken rock: Ra starts at 1500 mm after two refused stretches, each with
    // its note, and the design at 2.0d sits at 3000.
    const CapacityCurve curve = capacityCurve(in);
    ASSERT_TRUE(curve.ok);
    const handin::LineChart chart = capacityFigure(curve, "图 1");
    ASSERT_EQ(chart.series[0].pieces.size(), 1u);
    EXPECT_EQ(chart.series[0].pieces[0].front().x, 1500.0);
    EXPECT_EQ(chart.series[0].pieces[0].back().x, curve.hrEnd);
    ASSERT_EQ(chart.notes.size(), 2u);
    EXPECT_NE(chart.notes[0].find("较破碎岩体上嵌入深度小于1m"), std::string::npos);
    EXPECT_NE(chart.notes[1].find("较破碎岩体上嵌入深度小于1倍桩径"), std::string::npos);
    ASSERT_TRUE(chart.band);
    EXPECT_EQ(chart.band->from, curve.plateauStart);
    ASSERT_TRUE(chart.mark);
    EXPECT_EQ(chart.mark->points[0].x, 3000.0);
}

// Each pile of a module 1 or module 3 window gets the figure of the inputs it was calculated from,
// numbered in the book's order; the module's own calculation draws it (module 3 by its method).
// `enter` types a pile's inputs into the window.
template <class Session>
void expectFigurePerPile(const std::vector<std::function<void(Session&)>>& piles) {
    // Expected figures are built from session.inputs() read before compute, which are the inputs
    // each pile is calculated from. Captions number the figures from 1, with names ZH1, ZH2 and so
    // on, as the book names the piles.
    Session session;
    std::vector<handin::LineChart> expected;
    for (std::size_t k = 0; k < piles.size(); ++k) {
        piles[k](session);
        const auto inputs = session.inputs();
        ASSERT_TRUE(session.compute(momentOf(static_cast<int>(k))).ok());
        expected.push_back(capacityFigure(capacityCurve(inputs), capacityCaption(static_cast<int>(k) + 1,
                                                                                "ZH" + std::to_string(k + 1))));
    }
    // The book is built from the session's documents. Each of its piles must hold a figure equal
    // to the one expected for it.
    const handin::HandInBook book = bookWithFigures(session.documents(), {}, "SocketPile");
    ASSERT_EQ(book.piles.size(), piles.size());
    for (std::size_t k = 0; k < piles.size(); ++k) {
        SCOPED_TRACE(book.piles[k].pileName);
        ASSERT_TRUE(book.piles[k].figure);
        expectSameFigure(*book.piles[k].figure, expected[k]);
    }
}

// Types a one-layer pile into a window: section, d, c, hr, frk, integrity.
template <class Session>
std::function<void(Session&)> typed(core::SectionType section, const char* d, const char* c, const char* hr,
                                    const char* frk, const char* integrity) {
    // The lambda copies the text pointers, which point at string literals and so outlive it. The
    // section is chosen first, then each field is set as text, then two-decimal precision.
    return [=](Session& session) {
        session.chooseSection(section);
        const std::pair<const char*, const char*> fields[] = {{module1::kFieldD, d},
                                                              {module1::kFieldC, c},
                                                              {module1::kFieldHr, hr},
                                                              {module1::kFieldFrk, frk},
                                                              {module1::kFieldIntegrity, integrity}};
        for (const auto& [field, text] : fields)
            session.setFieldText(field, text);
        session.choosePrecision(core::Precision::TwoDecimals);
    };
}

TEST(CapacityFigure, EveryPileOfModulesOneAndThreeHasItsFigure) {
    using core::SectionType;
    expectFigurePerPile<module1::Session>(
        {typed<module1::Session>(SectionType::Round, "1000", "0", "1.0d", "25", "较完整"),
         typed<module1::Session>(SectionType::Oblong, "1000", "500", "2.0d", "10", "完整"),
         typed<module1::Session>(SectionType::Rectangular, "1000", "1200", "1.5b", "40", "0.45")});
    // method wraps a typing step and picks the deq method after it, so the two module 3 piles also
    // differ by method.
    auto method = [](module3::DeqMethod m, std::function<void(module3::Session&)> enter) {
        return [=](module3::Session& session) {
            enter(session);
            session.chooseMethod(m);
        };
    };
    expectFigurePerPile<module3::Session>(
        {method(module3::DeqMethod::GyrationMax,
                typed<module3::Session>(SectionType::Oblong, "1000", "500", "2.0d", "40", "完整")),
         method(module3::DeqMethod::AreaEqual,
                typed<module3::Session>(SectionType::Rectangular, "1200", "800", "2.0b", "35", "0.60"))});
}

TEST(CapacityFigure, ModuleTwoAndPilesThatKeptNoOneLayerInputsGetNone) {
    // A layered module 2 pile has no single socket depth to vary, so even two successful
    // computations give no figures.
    module2::Session layered;
    ASSERT_TRUE(layered.compute(momentOf(0)).ok());
    ASSERT_TRUE(layered.compute(momentOf(1)).ok());
    for (const handin::PileSection& pile : bookWithFigures(layered.documents(), {}, "").piles)
        EXPECT_FALSE(pile.figure) << pile.pileName;

    // Piles put into the pages beside a window's calculation, with inputs that draw no figure.
    module1::Session session;
    // With nullopt the window computes as usual. Otherwise the next pile's pages are built from
    // the window's current inputs, and the inputs they keep are replaced with the given value, so
    // the book sees inputs of another kind.
    auto calculate = [&](std::optional<std::any> inputs) {
        // The pile number that next() gives sets the appended pile's moment and its number in the
        // pages.
        const int k = session.documents().pileRegister().next();
        if (!inputs) {
            ASSERT_TRUE(session.compute(momentOf(k)).ok());
            return;
        }
        const module1::Outcome outcome = module1::calculate(session.inputs());
        ASSERT_TRUE(outcome.ok());
        report::PilePages pages = module1::pilePages(outcome.values, k, momentOf(k), session.documents().wanted());
        pages.inputs = std::move(*inputs);
        session.documents().append(std::move(pages));
    };
    calculate(std::nullopt);                          // ZH1
    calculate(std::any());                            // ZH2: no inputs kept
    calculate(std::any(module2::Inputs{}));           // ZH3: a layered pile's, with no single depth
    calculate(std::any(std::string(R"({"hr": "1.0d"})"))); // ZH4: inputs as text, which the charts do not read
    calculate(std::nullopt);                          // ZH5
    const handin::HandInBook book = bookWithFigures(session.documents(), {}, "");
    ASSERT_EQ(book.piles.size(), 5u);
    // Here only ZH1 and ZH5, computed by the window itself, keep module 1 inputs and get figures.
    const bool has[] = {true, false, false, false, true};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(book.piles[k].figure.has_value(), has[k]) << book.piles[k].pileName;
    EXPECT_EQ(book.piles[0].figure->caption, "图 1  ZH1 承载力随嵌岩深度变化");
    // Figures are counted on their own, so ZH5 carries figure 2.
    EXPECT_EQ(book.piles[4].figure->caption, "图 2  ZH5 承载力随嵌岩深度变化") << "numbered among the figures";
}

// The window draws the figure the book draws: only the axes' titles are its own, short ones, and
// without their markup they read as the window has always shown them.
TEST(CapacityFigure, TheWindowsFigureIsTheBooksWithShortAxisTitles) {
    CapacityCurve curve = brokenCurve();
    curve.raRequired = 1300.0;
    curve.axialForce = 5200.0;
    const handin::LineChart page = capacityFigure(curve, "图 1");
    const handin::LineChart window = capacityFigure(curve, "图 1", FigureMedium::Window);
    // The window's figure has the same pieces, band, mark and notes as the page's.
    expectSameFigure(window, page);
    EXPECT_EQ(window.y.from, page.y.from);
    // plainText drops the markup, so the window's short titles read "hr (mm)" and "kN", and
    // R_{a,req} reads Ra,req.
    EXPECT_EQ(handin::plainText(window.x.title), "hr (mm)");
    EXPECT_EQ(handin::plainText(window.y.title), "kN");
    EXPECT_EQ(page.x.title, kFigureXTitle);
    EXPECT_EQ(page.y.title, kFigureYTitle);
    for (std::size_t k = 0; k < page.series.size(); ++k)
        EXPECT_EQ(window.series[k].name, page.series[k].name);
    const char* const plainNames[] = {"Ra", "Rc", "Ra,req", "N"};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(handin::plainText(window.series[k].name), plainNames[k]);
    EXPECT_EQ(window.band->name, page.band->name);
    EXPECT_EQ(window.mark->name, page.mark->name);
}
