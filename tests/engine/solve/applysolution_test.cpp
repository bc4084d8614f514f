// A solution taken into a module's input layer: the depth (or diameter) typed into its field, then
// an ordinary calculation with the pile's inputs recorded.

#include "engine/solve/applysolution.h"

#include "engine/module2/rocklayergrid.h"

#include <gtest/gtest.h>

using namespace sp;
using namespace sp::solve;

namespace {

// The one moment every apply call in this file is given, so each calculation the session records
// carries the same time.
const core::Moment kMoment{2026, 12, 10, 9, 30, 0};

} // namespace

// solveDepth works on a copy of the session's inputs, then applyDepth types s.depthText into the
// hr field and runs an ordinary calculation. Its Ra has to equal the solver's exactly, and the
// session registers one pile whose kept inputs hold the typed depth text.
TEST(ApplySolution, DepthGoesIntoTheHrFieldAndIsCalculatedAsOnePile) {
    module1::Session session;
    session.setFieldText(module1::kFieldFrk, "30");
    // frk 30 is typed before solving. The target asks Ra ≥ 10000 kN and Rc ≥ 6000 kN, and Rc is
    // checked below through *s.rc.
    const DepthSolution s = solveDepth(session.inputs(), Target{10000.0, 6000.0});
    ASSERT_EQ(s.kind, SolveKind::Found) << s.message;

    const module1::Outcome o = applyDepth(session, s, kMoment);
    ASSERT_TRUE(o.ok()) << o.message;
    EXPECT_EQ(session.fieldText(module1::kFieldHr), s.depthText);
    EXPECT_EQ(o.values.ra, s.ra);
    EXPECT_EQ(o.values.rc, *s.rc);
    // The fourth entry of the outcome's boxes is the text the session's Ra box shows.
    EXPECT_EQ(session.box(module1::kBoxRa), o.boxes[3].second);
    EXPECT_TRUE(session.calculated());
    ASSERT_EQ(session.documents().pileRegister().count(), 1);
    const module1::Inputs* kept = session.documents().inputsOf<module1::Inputs>(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->hr, s.depthText);
}

// The rectangle and its short-side method are chosen before solving. Applying the depth leaves the
// method in place, so the verdict the session holds afterwards comes from that method.
TEST(ApplySolution, Module3KeepsItsMethodAndVerdict) {
    module3::Session session;
    session.chooseSection(core::SectionType::Rectangular);
    session.setFieldText(module1::kFieldD, "2000");
    session.chooseMethod(module3::DeqMethod::ShortSide);
    const DepthSolution s = solveDepth(session.inputs(), Target{20000.0, std::nullopt});
    ASSERT_EQ(s.kind, SolveKind::Found) << s.message;
    const module3::Outcome o = applyDepth(session, s, kMoment);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.values.ra, s.ra);
    EXPECT_EQ(session.verdict(), module3::ComplianceVerdict::OverStandard);
    EXPECT_EQ(session.fieldText(module1::kFieldHr), s.depthText);
}

// In module 2 the depth is the length of the bottom layer, which is row 2 of a two-layer grid. Row
// 1 keeps the 0.8 typed into it.
TEST(ApplySolution, Module2DepthGoesIntoTheBottomLayersLength) {
    module2::Session session;
    module2::LayerTexts top = module2::defaultLayer();
    top.lr = "0.8";
    session.enterLayers({top, module2::defaultLayer()});
    const DepthSolution s = solveDepth(session.inputs(), Target{12000.0, std::nullopt});
    ASSERT_EQ(s.kind, SolveKind::Found) << s.message;
    const module2::Outcome o = applyDepth(session, s, kMoment);
    ASSERT_TRUE(o.ok()) << o.message;
    EXPECT_EQ(session.grid().cell(2, module2::kColLr), s.depthText);
    EXPECT_EQ(session.grid().cell(1, module2::kColLr), "0.8");
    EXPECT_EQ(o.values.ra, s.ra);
    EXPECT_EQ(session.documents().pileRegister().count(), 1);
}

// With the last argument false, D takes dText, the socket "2000" stays as typed, and no pile is
// registered.
TEST(ApplySolution, DiameterGoesIntoDWithTheSocketAsTyped) {
    module1::Session session;
    session.setFieldText(module1::kFieldHr, "2000");
    const auto s = leastDiameter(session.inputs(), Target{15000.0, std::nullopt});
    ASSERT_TRUE(s && s->kind == SolveKind::Found);
    const module1::Outcome o = applyDiameter(session, *s, kMoment, false);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(session.fieldText(module1::kFieldD), s->dText);
    EXPECT_EQ(session.fieldText(module1::kFieldHr), "2000");
    EXPECT_EQ(o.values.ra, s->ra);
    EXPECT_EQ(session.documents().pileRegister().count(), 0) << "the optimisation layer was open";
}

// The typed 250 mm has to stay "250" in the field, in the kept inputs and on both pages. It must
// not appear as a multiple of d, which would be 250/1200 written as a fraction.
TEST(ApplySolution, ASocketInMillimetresReachesThePagesAsTyped) {
    // 250 mm of socket on a 1200 mm pile once went into the pages as "0.208333333333333d".
    module1::Session session;
    session.setFieldText(module1::kFieldD, "1200");
    session.setFieldText(module1::kFieldHr, "250");
    const auto s = leastDiameter(session.inputs(), Target{9000.0, std::nullopt});
    ASSERT_TRUE(s && s->kind == SolveKind::Found) << (s ? s->message : "");
    ASSERT_TRUE(applyDiameter(session, *s, kMoment).ok());
    EXPECT_EQ(session.fieldText(module1::kFieldHr), "250");
    ASSERT_EQ(session.documents().pileRegister().count(), 1);
    const module1::Inputs* kept = session.documents().inputsOf<module1::Inputs>(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->hr, "250");
    EXPECT_EQ(kept->d, s->dText);
    for (const report::Page page : {report::Page::Book, report::Page::Table})
        for (const std::string& line : session.documents().page(page))
            EXPECT_EQ(line.find("0.2083"), std::string::npos) << line;
}

// An Unreachable solution is refused with invalid_argument before anything changes. hr keeps its
// default "1.0d" and no pile is registered.
TEST(ApplySolution, WhatWasNotFoundChangesNoInput) {
    module1::Session session;
    const DepthSolution s = solveDepth(session.inputs(), Target{1e9, std::nullopt});
    ASSERT_EQ(s.kind, SolveKind::Unreachable);
    EXPECT_THROW(applyDepth(session, s, kMoment), std::invalid_argument);
    EXPECT_EQ(session.fieldText(module1::kFieldHr), "1.0d");
    EXPECT_EQ(session.documents().pileRegister().count(), 0);
}
