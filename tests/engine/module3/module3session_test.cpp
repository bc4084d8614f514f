/*
 * Checks module 3's Session as the form sees it: verdict, the colours of the result boxes and the
 * method label, whether the method row is enabled, the status line, and which boxes empty on a
 * change. Choices and field texts are set first, then `compute` applies them. Changes empty boxes
 * at once, but colours and the verdict move only on a compute. A failed compute keeps the last
 * colours, the register count and the book, and leaves a verdict that depends on how far it got.
 * The last test also covers module 1's `fieldChanged` handler and the list of method items.
 */
#include "engine/module3/module3form.h"
#include "engine/module3/module3session.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sp::core;
using namespace sp::module3;

namespace {

// The same moment is passed to every compute, so documents differ only by inputs.
const Moment kMoment{2026, 12, 10, 9, 30, 0};
// All five result boxes. kMethodBoxes is the subset that follows the method; Rc is outside it, as
// the method-change test asserts.
const char* const kAllBoxes[] = {kBoxDeq, kBoxRatio, kBoxZetaR, kBoxRa, kBoxRc};

// An oblong pile computed with `method`.
Session oblongComputedWith(DeqMethod method) {
    // Uses the session's default fields, so only section and method differ from a fresh Session. A
    // failed compute is recorded non-fatally, and the session is still returned.
    Session s;
    s.chooseSection(SectionType::Oblong);
    s.chooseMethod(method);
    EXPECT_TRUE(s.compute(kMoment).ok());
    return s;
}

// In every test here Rc stays green, even when the method boxes turn red, since Rc's colour is not
// tied to the method.
void expectMethodBoxColours(const Session& s, Colour colour) {
    for (const char* box : kMethodBoxes)
        EXPECT_EQ(s.boxColour(box), colour) << box;
    EXPECT_EQ(s.boxColour(kBoxRc), kGreen);
}

} // namespace

TEST(Module3Session, StartsCompliantWithGreenBoxesAndTheMethodRowDisabled) {
    // Before any compute the verdict is already Compliant and every box green. The default method
    // is AreaEqual, with its row disabled and its label black.
    const Session s;
    EXPECT_EQ(s.verdict(), ComplianceVerdict::Compliant);
    EXPECT_EQ(s.inputs().method, DeqMethod::AreaEqual);
    EXPECT_FALSE(s.methodEnabled());
    EXPECT_EQ(s.fieldColour(kLabelMethod), kBlack);
    expectMethodBoxColours(s, kGreen);
}

TEST(Module3Session, BoxesTurnRedOverTheStandardAndGreenAgainWithinIt) {
    // GyrationMax on the default oblong pile is over the standard and gives a deq of 1546.
    Session s = oblongComputedWith(DeqMethod::GyrationMax);
    EXPECT_EQ(s.verdict(), ComplianceVerdict::OverStandard);
    expectMethodBoxColours(s, kRed);
    EXPECT_EQ(s.box(kBoxDeq), "1546");

    s.chooseMethod(DeqMethod::AreaEqual);
    expectMethodBoxColours(s, kRed); // a change alone recolours nothing
    // Only this compute turns the boxes green. The register then holds one entry for each
    // successful compute: 2.
    ASSERT_TRUE(s.compute(kMoment).ok());
    EXPECT_EQ(s.verdict(), ComplianceVerdict::Compliant);
    expectMethodBoxColours(s, kGreen);
    EXPECT_EQ(s.documents().pileRegister().count(), 2);
}

TEST(Module3Session, AStoppedCalculationKeepsTheColoursAndLeavesAVerdictOnlyPastTheDiameter) {
    const struct {
        const char* name;
        DeqMethod before; // method of the last completed calculation
        std::function<void(Session&)> change;
        // Expected verdict after the failed compute. Cases that stop on the diameter or the socket
        // text keep the previous run's OverStandard. Those that stop on frk, integrity or broken
        // rock already carry the verdict of the new section and method: OverStandard for
        // PerimeterEqual, Compliant for a round pile.
        ComplianceVerdict verdict;
    } cases[] = {
        {"frk stop after A → B", DeqMethod::AreaEqual,
         [](Session& s) {
             s.chooseMethod(DeqMethod::PerimeterEqual);
             s.setFieldText(kFieldFrk, "0");
         },
         ComplianceVerdict::OverStandard},
        {"diameter stop after C → A", DeqMethod::GyrationMax,
         [](Session& s) {
             s.chooseMethod(DeqMethod::AreaEqual);
             s.setFieldText(kFieldD, "0");
         },
         ComplianceVerdict::OverStandard},
        {"unreadable socket factor after C → A", DeqMethod::GyrationMax,
         [](Session& s) {
             s.chooseMethod(DeqMethod::AreaEqual);
             s.setFieldText(kFieldHr, "xd");
         },
         ComplianceVerdict::OverStandard},
        {"unreadable integrity on a round pile after C", DeqMethod::GyrationMax,
         [](Session& s) {
             s.chooseSection(SectionType::Round);
             s.setFieldText(kFieldIntegrity, "abc");
         },
         ComplianceVerdict::Compliant},
        {"broken-rock stop on a round pile after C", DeqMethod::GyrationMax,
         [](Session& s) {
             s.chooseSection(SectionType::Round);
             s.setFieldText(kFieldHr, "900");
             s.setFieldText(kFieldIntegrity, "较破碎");
         },
         ComplianceVerdict::Compliant},
    };
    for (const auto& c : cases) {
        Session s = oblongComputedWith(c.before);
        // Ra's colour stands for all method boxes, which share one colour after a compute. It is
        // captured before the change so it can be compared after the failure.
        const Colour colour = s.boxColour(kBoxRa);
        const auto book = s.documents().book().lines();
        c.change(s);
        // Each change must make the compute fail. The checks after it hold only for a failed
        // compute.
        EXPECT_FALSE(s.compute(kMoment).ok()) << c.name;
        EXPECT_EQ(s.verdict(), c.verdict) << c.name;
        expectMethodBoxColours(s, colour);
        // The failed compute adds no register entry and leaves the book's lines as they were.
        EXPECT_EQ(s.documents().pileRegister().count(), 1) << c.name;
        EXPECT_EQ(s.documents().book().lines(), book) << c.name;
    }
}

TEST(Module3Session, MethodChangeNotesTheChoiceAndEmptiesTheMethodBoxes) {
    const struct {
        SectionType section;
        DeqMethod method;
        const char* status;
        Colour statusColour, labelColour;
    } cases[] = {
        {SectionType::Oblong, DeqMethod::GyrationMax, "超规选项，谨慎抉择，结果仅供研究", kRed, kRed},
        {SectionType::Rectangular, DeqMethod::EnvelopeMin, "超规选项，谨慎抉择，结果仅供研究", kRed, kRed},
        {SectionType::Rectangular, DeqMethod::AreaEqual, "规范推荐算法", kBlack, kBlack},
        {SectionType::Round, DeqMethod::GyrationMax, "", kBlack, kBlack},
        {SectionType::Round, DeqMethod::AreaEqual, "", kBlack, kBlack},
    };
    for (const auto& c : cases) {
        Session s;
        s.chooseSection(c.section);
        // Start from the other end of the list, so that every case is a change.
        s.chooseMethod(c.method == DeqMethod::AreaEqual ? DeqMethod::LongSide : DeqMethod::AreaEqual);
        // Computing first fills the boxes, so that emptying them on the method change can be
        // observed.
        ASSERT_TRUE(s.compute(kMoment).ok());
        s.chooseMethod(c.method);
        EXPECT_EQ(s.status().text, c.status);
        EXPECT_EQ(s.status().colour, c.statusColour);
        EXPECT_TRUE(s.status().visible);
        EXPECT_EQ(s.fieldColour(kLabelMethod), c.labelColour);
        for (const char* box : kMethodBoxes)
            EXPECT_EQ(s.box(box), "") << box;
        // Rc keeps its text because it does not depend on the method.
        EXPECT_NE(s.box(kBoxRc), "") << "Rc does not depend on the method";
    }
}

TEST(Module3Session, SectionChangeSetsTheMethodRowAndKeepsTheMethod) {
    Session s;
    s.chooseSection(SectionType::Oblong);
    // An oblong section enables the method row. The label turns red only once GyrationMax is
    // chosen.
    EXPECT_TRUE(s.methodEnabled());
    EXPECT_EQ(s.fieldColour(kLabelMethod), kBlack);
    s.chooseMethod(DeqMethod::GyrationMax);
    EXPECT_EQ(s.fieldColour(kLabelMethod), kRed);

    s.chooseSection(SectionType::Round);
    // A round section disables the row and blacks the label, but the chosen method stays
    // GyrationMax, so the next compute with a round pile is still Compliant.
    EXPECT_FALSE(s.methodEnabled());
    EXPECT_EQ(s.fieldColour(kLabelMethod), kBlack);
    EXPECT_EQ(s.inputs().method, DeqMethod::GyrationMax);
    ASSERT_TRUE(s.compute(kMoment).ok());
    EXPECT_EQ(s.verdict(), ComplianceVerdict::Compliant);
    expectMethodBoxColours(s, kGreen);

    // Going back to a rectangle restores the red label of the kept method and empties all five
    // boxes, Rc included, since the section affects Rc.
    s.chooseSection(SectionType::Rectangular);
    EXPECT_TRUE(s.methodEnabled());
    EXPECT_EQ(s.fieldColour(kLabelMethod), kRed);
    for (const char* box : kAllBoxes)
        EXPECT_EQ(s.box(box), "") << box;
}

TEST(Module3Session, ProcessChangeEmptiesAllFiveBoxes) {
    Session s;
    ASSERT_TRUE(s.compute(kMoment).ok());
    // A process change affects Rc as well as the method boxes, so all five are emptied.
    s.chooseProcess(0);
    for (const char* box : kAllBoxes)
        EXPECT_EQ(s.box(box), "") << box;
    // The other handlers are module 1's.
    EXPECT_EQ(fieldChanged("cbb_hnt", "").clearedBoxes, (std::vector<std::string>{kBoxRc}));
    // The method list has eight items, lettered from A to H, with H the minimum of A to D.
    EXPECT_EQ(methodItems().size(), 8u);
    EXPECT_EQ(methodItems().front(), "A-面积相等折算");
    EXPECT_EQ(methodItems().back(), "H-Min(A,B,C,D)");
}
