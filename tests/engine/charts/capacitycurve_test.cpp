/*
 * Checks capacityCurve, which samples Ra and Rc of a one-layer pile over socket depths from 0 to
 * hrEnd, against the module's own calculation run at each depth alone. Accepted samples must equal
 * that calculation exactly and lie densely enough that Ra is a straight line between neighbours.
 * Refused depths become NaN points, grouped into contiguous gaps that carry the refusal message
 * and end at the first accepted depth. The tests also pin the plateau where the table's last row
 * is read, the design mark, the lines passed in a CurveRequest, failure for inputs wrong at every
 * depth, and bisection of an edge that falls between samples.
 */
#include "engine/charts/capacitycurve.h"
#include "engine/module1/onelayerpile.h"

#include "engine/core/numbers.h"
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sp;
using namespace sp::charts;
using core::SectionType;

namespace {

using test::pile;

// The calculation alone at a depth in millimetres.
module1::Outcome alone(module1::Inputs in, double hr) {
    // The depth goes in as text through core::generalText. The exact comparisons with the curve's
    // samples rely on the curve reading its depths back the same way.
    in.hr = core::generalText(hr);
    return module1::calculate(in);
}

// One input set together with what its curve must show; name labels the case in SCOPED_TRACE
// output.
struct CurveCase {
    const char* name;
    module1::Inputs inputs;
    double plateauRatio;  // hr/deq where the table's last row is read: 6 soft, 4 otherwise
    double firstAccepted; // mm: 0, or where the broken-rock rules stop refusing
    const char* firstGap; // the message of the refused depths from 0; empty when none
};

// Sizes that put the table's rows off the even grid, so that a curve without its row samples
// would cut the bends.
const CurveCase kCases[] = {
    {"soft intact round", pile(SectionType::Round, "1150", "0", "2.0d", "10", "完整"), 6.0, 0.0, ""},
    {"transition, the window's default rock", pile(SectionType::Round, "1150", "0", "1.0d", "25", "较完整"),
     4.0, 0.0, ""},
    {"hard, dry work", pile(SectionType::Round, "1150", "0", "1500", "45", "完整", 0), 4.0, 0.0, ""},
    {"soft, interpolated by Kv", pile(SectionType::Round, "1150", "0", "2.0d", "12", "0.45"), 6.0, 1150.0,
     "较破碎岩体上嵌入深度小于1m"},
    {"broken round, 1 m then 1 d", pile(SectionType::Round, "1500", "0", "2.0d", "40", "较破碎"), 4.0, 1500.0,
     "较破碎岩体上嵌入深度小于1m"},
    {"broken round smaller than 1 m", pile(SectionType::Round, "800", "0", "2.0d", "40", "较破碎"), 4.0,
     1000.0, "较破碎岩体上嵌入深度小于1m"},
    {"broken oblong, 1 d by hr/d", pile(SectionType::Oblong, "1150", "700", "2.0d", "20", "较破碎"), 4.0,
     1150.0, "较破碎岩体上嵌入深度小于1m"},
    {"broken rectangle: 1 m, then a hint only",
     pile(SectionType::Rectangular, "2300", "1150", "1.0b", "50", "较破碎"), 4.0, 1000.0,
     "较破碎岩体上嵌入深度小于1m"},
};

} // namespace

// Ra is a straight line between two samples only if no bend of the reading lies between them:
// every midpoint calculated alone must fall on the line, so the drawn curve is the calculation's.
TEST(CapacityCurve, DrawnLineIsTheCalculationBetweenEverySampleAndRcIsFlat) {
    for (const CurveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CapacityCurve curve = capacityCurve(c.inputs);
        ASSERT_TRUE(curve.ok) << curve.message;
        ASSERT_TRUE(curve.design);
        // The design is the calculation at the typed hr, and the curve's design mark must copy its
        // ra, rc, hr and deq exactly.
        const module1::Outcome design = module1::calculate(c.inputs);
        ASSERT_TRUE(design.ok());
        EXPECT_EQ(curve.design->ra, design.values.ra);
        EXPECT_EQ(curve.design->rc, design.values.rc);
        EXPECT_EQ(curve.design->hr, design.values.geometry.hr);
        EXPECT_EQ(curve.deq, design.values.geometry.deq);

        ASSERT_GT(curve.points.size(), 160u) << "at least 400 steps' worth, rounded to a plain step";
        // The first sample sits at 0 and the last at hrEnd, whether refused or not.
        EXPECT_EQ(curve.points.front().hr, 0.0);
        EXPECT_EQ(curve.points.back().hr, curve.hrEnd);
        // Only accepted runs are walked. Within one, each sample equals the standalone result, and
        // Rc stays the design's because it is the same at every depth.
        for (const CurveSegment& s : curve.segments()) {
            for (std::size_t i = s.begin; i < s.end; ++i) {
                const CurvePoint& p = curve.points[i];
                const module1::Outcome single = alone(c.inputs, p.hr);
                ASSERT_TRUE(single.ok()) << p.hr;
                EXPECT_EQ(p.ra, single.values.ra) << p.hr;
                EXPECT_EQ(p.rc, design.values.rc) << p.hr;
                // hinted marks a sample whose calculation gave a hint; such a sample still counts
                // as accepted.
                EXPECT_EQ(p.hinted, !single.values.hint.empty()) << p.hr;
                // The last sample of a run has no neighbour in that run, so no interval is checked
                // across a gap.
                if (i + 1 == s.end)
                    continue;
                const CurvePoint& q = curve.points[i + 1];
                ASSERT_LT(p.hr, q.hr);
                const double mid = 0.5 * (p.hr + q.hr);
                const module1::Outcome between = alone(c.inputs, mid);
                ASSERT_TRUE(between.ok()) << mid;
                // Linear interpolation at the midpoint. For example, p at hr 1000 with Ra 5000 and
                // q at 1100 with Ra 5200 give 5100 at 1050, which the calculation must match to
                // 1e-9 relative. A table row between p and q would bend Ra there and fail this
                // check.
                const double line = p.ra + (q.ra - p.ra) * (mid - p.hr) / (q.hr - p.hr);
                EXPECT_NEAR(between.values.ra, line, 1e-9 * line) << "between " << p.hr << " and " << q.hr;
            }
        }
    }
}

TEST(CapacityCurve, RefusedDepthsAreGapsEndingWhereTheRulesStopRefusing) {
    for (const CurveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CapacityCurve curve = capacityCurve(c.inputs);
        ASSERT_TRUE(curve.ok);
        ASSERT_TRUE(curve.firstAcceptedHr());
        EXPECT_EQ(*curve.firstAcceptedHr(), c.firstAccepted);
        for (const CurvePoint& p : curve.points) {
            // Acceptance is a single threshold: every sample below firstAccepted is refused and
            // every one at or above it is accepted. For unbroken rock the threshold is 0.
            EXPECT_EQ(p.accepted, p.hr >= c.firstAccepted) << p.hr;
            if (!p.accepted) {
                // Refused samples hold NaN for Ra and Rc, and the exact message a standalone
                // calculation gives at that depth.
                EXPECT_TRUE(std::isnan(p.ra) && std::isnan(p.rc)) << p.hr;
                EXPECT_EQ(p.refusal, alone(c.inputs, p.hr).message) << p.hr;
            }
        }
        // Refusals occur only at the start, so all accepted samples form one run.
        EXPECT_EQ(curve.segments().size(), 1u);
        if (*c.firstGap == '\0') {
            EXPECT_TRUE(curve.gaps.empty());
            continue;
        }
        ASSERT_FALSE(curve.gaps.empty());
        // The gaps tile the refused range without holes: the first starts at 0, each later one
        // starts where the previous ends, and the last ends at firstAccepted.
        EXPECT_EQ(curve.gaps.front().from, 0.0);
        EXPECT_EQ(curve.gaps.front().message, c.firstGap);
        EXPECT_EQ(curve.gaps.back().to, c.firstAccepted);
        for (std::size_t i = 1; i < curve.gaps.size(); ++i)
            EXPECT_EQ(curve.gaps[i].from, curve.gaps[i - 1].to);
    }
}

// A 1500 mm round pile in broken rock is refused for two reasons in turn. Below 1000 mm the 1 m
// rule refuses it, and from 1000 up to 1500 mm the one-diameter rule does, so the gaps split at
// 1000.
TEST(CapacityCurve, BrokenRoundPileGapsSayWhyInTurn) {
    const CapacityCurve curve = capacityCurve(pile(SectionType::Round, "1500", "0", "2.0d", "40", "较破碎"));
    ASSERT_EQ(curve.gaps.size(), 2u);
    EXPECT_EQ(curve.gaps[0].from, 0.0);
    EXPECT_EQ(curve.gaps[0].to, 1000.0);
    EXPECT_EQ(curve.gaps[0].message, "较破碎岩体上嵌入深度小于1m");
    EXPECT_EQ(curve.gaps[1].from, 1000.0);
    EXPECT_EQ(curve.gaps[1].to, 1500.0);
    EXPECT_EQ(curve.gaps[1].message, "较破碎岩体上嵌入深度小于1倍桩径");
}

// For a rectangle the one-diameter rule only hints. Accepted samples below deq carry the hint,
// those from deq on do not, and at least one hinted sample must exist.
TEST(CapacityCurve, BrokenRectangleGoesOnWithTheHintBelowOneDeq) {
    const module1::Inputs in = pile(SectionType::Rectangular, "2300", "1150", "1.0b", "50", "较破碎");
    const CapacityCurve curve = capacityCurve(in);
    int hinted = 0;
    for (const CurvePoint& p : curve.points) {
        if (!p.accepted)
            continue;
        EXPECT_EQ(p.hinted, p.hr < curve.deq) << p.hr;
        hinted += p.hinted ? 1 : 0;
    }
    EXPECT_GT(hinted, 0);
    EXPECT_TRUE(curve.gaps.size() == 1 && curve.gaps[0].to == 1000.0) << "a hint is no gap";
}

TEST(CapacityCurve, RaIsFlatFromThePlateauStartAndBendsThere) {
    for (const CurveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CapacityCurve curve = capacityCurve(c.inputs);
        EXPECT_DOUBLE_EQ(curve.plateauStart, c.plateauRatio * curve.deq);
        // plateauRow is twice the ratio, so 4 gives row 8 and 6 gives row 12. The range reaches at
        // least 1.5 times plateauStart so that the flat stretch shows.
        EXPECT_EQ(curve.plateauRow, static_cast<int>(c.plateauRatio * 2));
        EXPECT_GE(curve.hrEnd, 1.5 * curve.plateauStart);
        const module1::Outcome flat = alone(c.inputs, curve.plateauStart);
        ASSERT_TRUE(flat.ok());
        bool sampledAtStart = false;
        for (const CurvePoint& p : curve.points) {
            if (!p.accepted)
                continue;
            // plateauStart itself must be a sample, so the bend is drawn at a point and not cut
            // between two.
            if (p.hr == curve.plateauStart)
                sampledAtStart = true;
            // Past the last row the same value stands; just before it (the hr text read back
            // may fall a hair short of the row) the last stretch of the line ends there.
            if (p.hr >= curve.plateauStart) {
                EXPECT_NEAR(p.ra, flat.values.ra, 1e-12 * flat.values.ra) << p.hr;
            } else {
                // Below the plateau, Ra stays under the flat value by more than 1e-9 relative, so
                // the flat part starts exactly at plateauStart.
                EXPECT_LT(p.ra, flat.values.ra * (1.0 - 1e-9)) << p.hr;
            }
        }
        EXPECT_TRUE(sampledAtStart);
    }
}

TEST(CapacityCurve, ModuleThreeReadsTheTableByItsMethodsDiameter) {
    module3::Inputs in;
    // module3::Inputs derives from module1::Inputs. Assigning through the base reference fills the
    // one-layer fields and leaves method at its default, which the first curve uses.
    static_cast<module1::Inputs&>(in) = pile(SectionType::Oblong, "1000", "500", "2.0d", "40", "完整");
    const CapacityCurve byArea = capacityCurve(in);
    in.method = module3::DeqMethod::GyrationMax;
    const CapacityCurve byGyration = capacityCurve(in);
    ASSERT_TRUE(byArea.ok && byGyration.ok);
    // For a 1000 by 500 oblong the two methods give deq 1279.30 and 1545.63 mm. The plateau
    // follows the chosen method, at 4 times 1545.63.
    EXPECT_NEAR(byArea.deq, 1279.30, 0.01);
    EXPECT_NEAR(byGyration.deq, 1545.63, 0.01);
    EXPECT_DOUBLE_EQ(byGyration.plateauStart, 4.0 * byGyration.deq);
    const module3::Outcome design = module3::calculate(in);
    ASSERT_TRUE(byGyration.design);
    EXPECT_EQ(byGyration.design->ra, design.values.ra);
    // Every sample's Ra must be what module 3's own calculation gives at that hr, so the curve
    // uses the module's method and not module 1's reading.
    for (const CurvePoint& p : byGyration.points) {
        module3::Inputs at = in;
        at.hr = core::generalText(p.hr);
        EXPECT_EQ(p.ra, module3::calculate(at).values.ra) << p.hr;
    }
}

TEST(CapacityCurve, LinesAndDesignAsGivenAndTheRangeCoversADeepDesign) {
    CurveRequest request;
    request.raRequired = 9000.0;
    request.axialForce = 6000.0;
    const module1::Inputs deep = pile(SectionType::Round, "1000", "0", "9.0d", "40", "完整");
    // The CurveRequest values go through unchanged. The design at 9.0d on a 1000 mm pile sits at
    // 9000 mm, and the range is widened to at least 1.1 times that depth.
    const CapacityCurve curve = capacityCurve(deep, request);
    EXPECT_EQ(curve.raRequired, 9000.0);
    EXPECT_EQ(curve.axialForce, 6000.0);
    ASSERT_TRUE(curve.design);
    EXPECT_EQ(curve.design->hr, 9000.0);
    EXPECT_GE(curve.hrEnd, 1.1 * 9000.0);
    // Without a request, raRequired stays empty.
    EXPECT_FALSE(capacityCurve(pile(SectionType::Round, "1000", "0", "1.0d", "40", "完整")).raRequired);
}

TEST(CapacityCurve, DesignDepthRefusedStillDrawsTheCurve) {
    // 900 mm in broken rock is below 1 m, so the design depth is refused. There is no mark, the
    // refusal is kept in designMessage, and the accepted depths are still drawn.
    const CapacityCurve curve = capacityCurve(pile(SectionType::Round, "1000", "0", "900", "40", "较破碎"));
    ASSERT_TRUE(curve.ok);
    EXPECT_FALSE(curve.design);
    EXPECT_EQ(curve.designMessage, "较破碎岩体上嵌入深度小于1m");
    EXPECT_FALSE(curve.segments().empty());
}

TEST(CapacityCurve, InputsThatFailWhateverTheDepthGiveNothingToDraw) {
    const struct {
        module1::Inputs inputs;
        const char* message;
        const char* field;
    } cases[] = {
        {pile(SectionType::Round, "1000", "0", "1.0d", "0", "完整"), "岩石单轴抗压强度值有错", "edt_frk"},
        {pile(SectionType::Round, "0", "0", "1.0d", "30", "完整"), "桩身直径数据有错", "cbe_dd"},
        {pile(SectionType::Round, "1000", "0", "1.0d", "30", "0.2"), "破碎、极破碎岩体不适用嵌岩桩",
         "cbe_yswzcd"},
    };
    // Errors that hold at any depth (a zero frk, a zero diameter, an integrity value the method
    // refuses) end the curve with the calculation's message and box, and no points.
    for (const auto& c : cases) {
        const CapacityCurve curve = capacityCurve(c.inputs);
        EXPECT_FALSE(curve.ok);
        EXPECT_EQ(curve.message, c.message);
        EXPECT_EQ(curve.field, c.field);
        EXPECT_TRUE(curve.points.empty());
    }
}

// An edge that no sampled depth names is narrowed by the calculation itself.
TEST(CapacityCurve, UnnamedEdgeIsFoundByBisection) {
    const module1::Inputs in = pile(SectionType::Round, "1000", "0", "2.0d", "40", "完整");
    // refusingBelow calculates normally from 1234.567 mm and refuses with its own message below
    // that. No sample lands on that edge, so only bisection can bring firstAcceptedHr within 1e-5
    // mm above it.
    const DepthCalculation refusingBelow = [&in](const std::string& hr) {
        module1::Inputs at = in;
        at.hr = hr;
        if (*core::readStrict(hr) >= 1234.567)
            return module1::calculate(at);
        module1::Outcome refused;
        refused.kind = core::OutcomeKind::Check;
        refused.message = "太浅";
        return refused;
    };
    // This overload takes a depth calculation, the design hr text and a request, so the curve is
    // built from whatever calculation it is handed.
    const CapacityCurve curve = capacityCurve(refusingBelow, in.hr, {});
    ASSERT_TRUE(curve.ok);
    ASSERT_TRUE(curve.firstAcceptedHr());
    EXPECT_GE(*curve.firstAcceptedHr(), 1234.567);
    EXPECT_LT(*curve.firstAcceptedHr(), 1234.567 + 1e-5);
    ASSERT_EQ(curve.gaps.size(), 1u);
    EXPECT_EQ(curve.gaps[0].message, "太浅");
    // The single gap ends at the edge that bisection found, not at a sample.
    EXPECT_EQ(curve.gaps[0].to, *curve.firstAcceptedHr());
}
