// The window state every module's session keeps alike (status line, field colours, result boxes,
// "结果", the pages), and the inputs each pile keeps in its module's own type: as they stood
// before the calculation rewrote a field, leaving with their pile, and only where the pages take
// the hand-in.

#include "engine/module1/module1session.h"
#include "engine/module2/module2session.h"
#include "engine/module3/module3session.h"
#include "engine/session/windowstate.h"

#include <gtest/gtest.h>

#include <string>

using namespace sp;

namespace {

const core::Moment kMoment{2026, 12, 10, 9, 30, 0};

// Drives one module's session through the window state alone, besides its inputs. `Other` is an
// Inputs type of another module, which the kept inputs must not pass for.
template <class Session, class Inputs, class Other> void expectWindowState(core::Colour statusAtStart) {
    Session session;
    session::WindowState& window = session;
    EXPECT_FALSE(window.status().visible);
    EXPECT_EQ(window.status().colour, statusAtStart);
    EXPECT_FALSE(window.calculated());
    EXPECT_EQ(window.fieldColour(module1::kFieldD), core::kBlack) << "black until something colours it";

    // A field the calculation stops at is marked, with the message in the status line.
    session.setFieldText(module1::kFieldD, "-5");
    EXPECT_FALSE(session.compute(kMoment).ok());
    EXPECT_EQ(window.fieldColour(module1::kFieldD), core::kRed);
    EXPECT_TRUE(window.status().visible);
    EXPECT_FALSE(window.status().text.empty());
    EXPECT_EQ(window.documents().pileRegister().count(), 0);

    // A rectangle typed with its short side first: the calculation exchanges the sides in the
    // fields, and the pile keeps them as they were typed.
    session.chooseSection(core::SectionType::Rectangular);
    session.setFieldText(module1::kFieldD, "1000");
    session.setFieldText(module1::kFieldC, "1200");
    ASSERT_TRUE(session.compute(kMoment).ok());
    EXPECT_TRUE(window.calculated());
    EXPECT_FALSE(window.box(module1::kBoxRa).empty());
    EXPECT_EQ(window.fieldColour(module1::kFieldD), core::kBlack);
    EXPECT_EQ(session.fieldText(module1::kFieldD), "1200");
    const Inputs* first = window.documents().template inputsOf<Inputs>(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->section, core::SectionType::Rectangular);
    EXPECT_EQ(first->d, "1000");
    EXPECT_EQ(first->c, "1200");
    EXPECT_FALSE(window.documents().template inputsOf<Other>(0)) << "kept in the module's own type";

    // A change offers "计算" again and empties the boxes.
    session.setFieldText(module1::kFieldD, "1500");
    EXPECT_FALSE(window.calculated());
    EXPECT_TRUE(window.box(module1::kBoxRa).empty());

    ASSERT_TRUE(session.compute(kMoment).ok());
    ASSERT_EQ(window.documents().pileInputs().size(), 2u);
    ASSERT_TRUE(window.documents().template inputsOf<Inputs>(1));
    EXPECT_EQ(window.documents().template inputsOf<Inputs>(1)->d, "1500");
    // With the optimisation layer open, no pile enters the pages and none keeps inputs.
    ASSERT_TRUE(session.compute(kMoment, false).ok());
    EXPECT_EQ(window.documents().pileInputs().size(), 2u);

    // The last pile leaves with its inputs; the one before keeps its own.
    session.documents().deleteLast();
    EXPECT_EQ(window.documents().pileInputs().size(), 1u);
    EXPECT_FALSE(window.documents().template inputsOf<Inputs>(1));
    ASSERT_TRUE(window.documents().template inputsOf<Inputs>(0));
    EXPECT_EQ(window.documents().template inputsOf<Inputs>(0)->d, "1000");

    // Pages that do not take the hand-in (the command line without a PDF) keep no inputs.
    Session lean;
    lean.documents().take({false, false, true});
    ASSERT_TRUE(lean.compute(kMoment).ok());
    EXPECT_EQ(lean.documents().pileRegister().count(), 1);
    EXPECT_FALSE(lean.documents().template inputsOf<Inputs>(0));
}

} // namespace

TEST(WindowState, EveryModulesSessionKeepsItAlikeAndEachPileItsInputs) {
    {
        SCOPED_TRACE("module 1");
        expectWindowState<module1::Session, module1::Inputs, module3::Inputs>(core::kBlack);
    }
    {
        SCOPED_TRACE("module 2");
        expectWindowState<module2::Session, module2::Inputs, module1::Inputs>(core::kRed);
    }
    {
        SCOPED_TRACE("module 3");
        expectWindowState<module3::Session, module3::Inputs, module1::Inputs>(core::kBlack);
    }
}

// Module 3's pile keeps its method with module 1's inputs.
TEST(WindowState, Module3KeepsTheMethodItWasCalculatedBy) {
    module3::Session session;
    session.chooseSection(core::SectionType::Rectangular);
    session.chooseMethod(module3::DeqMethod::ShortSide);
    ASSERT_TRUE(session.compute(kMoment).ok());
    session.chooseMethod(module3::DeqMethod::LongSide);
    const module3::Inputs* kept = session.documents().inputsOf<module3::Inputs>(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->method, module3::DeqMethod::ShortSide);
}
