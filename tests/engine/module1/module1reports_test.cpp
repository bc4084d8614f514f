/*
 * Compares the calculation book and the text table a session builds for its piles with stored
 * fixture files, and checks their layout. The layout checks cover the book's lines for one pile,
 * how an integrity index is printed, and the fixed display width of every table row and heading
 * line. threePiles drives one session through three successful computes and one failing compute,
 * all at a single fixed moment.
 */
#include "engine/core/text.h"
#include "engine/module1/module1reports.h"
#include "engine/module1/module1session.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace sp::core;
using namespace sp::module1;

namespace {

const Moment kMoment{2026, 12, 10, 9, 30, 0};

Values computed(const Inputs& in) {
    const Outcome o = calculate(in);
    EXPECT_TRUE(o.ok()) << o.message;
    return o.values;
}

// The three piles of the fixture: the default pile, a dry-process oblong pile under two decimals
// and a square pile with an integrity index under "十位取整"; then a pile that fails.
Session threePiles() {
    // Every compute gets the same moment, so the documents do not depend on the clock. The last
    // compute, with d = 0, fails and must add nothing.
    Session s;
    s.compute(kMoment);
    s.chooseSection(SectionType::Oblong);
    s.setFieldText(kFieldHr, "2.0d");
    s.setFieldText(kFieldFrk, "10");
    s.setFieldText(kFieldIntegrity, "完整");
    s.chooseGrade(3);
    s.chooseProcess(0);
    s.choosePrecision(Precision::TwoDecimals);
    s.compute(kMoment);
    s.chooseSection(SectionType::Rectangular);
    s.setFieldText(kFieldD, "1500");
    s.setFieldText(kFieldC, "1500");
    s.setFieldText(kFieldHr, "1800");
    s.setFieldText(kFieldFrk, "40");
    s.setFieldText(kFieldIntegrity, "0.45");
    s.chooseGrade(1);
    s.chooseProcess(1);
    s.choosePrecision(Precision::Tens);
    s.compute(kMoment);
    s.setFieldText(kFieldD, "0");
    s.compute(kMoment);
    return s;
}

} // namespace

TEST(Module1Reports, BookAndTableOfThreePilesMatchTheFixtures) {
    const Session s = threePiles();
    // The count is three, not four: the compute with d = 0 fails its check and enters neither the
    // register nor the documents.
    EXPECT_EQ(s.documents().pileRegister().count(), 3);
    EXPECT_EQ(s.documents().book().lines(), sp::test::fixtureLines("module1/three_piles_book.txt"));
    EXPECT_EQ(s.documents().table().lines(), sp::test::fixtureLines("module1/three_piles_table.txt"));
}

TEST(Module1Reports, DefaultPileBookLines) {
    const auto book = bookLines(computed(Inputs{}), 1);
    // One pile fills 54 book lines, closed by a rule of 50 equals signs. Labels are padded so the
    // values line up in one column.
    ASSERT_EQ(book.size(), 54u);
    EXPECT_EQ(book[1], "1.基桩编号: ZH1");
    EXPECT_EQ(book[5], "      桩身直径d:                         1000 mm");
    EXPECT_EQ(book[6], "      桩身嵌岩深度hr:                    1.0d");
    EXPECT_EQ(book[10], "      岩石完整程度：" + spaces(19) + "较完整");
    EXPECT_EQ(book.back(), std::string(50, '='));
}

TEST(Module1Reports, IntegrityIndexIsPrintedAsANumber) {
    Inputs in;
    in.integrity = "0.45";
    in.hr = "2.0d";
    const Values v = computed(in);
    const auto book = bookLines(v, 1);
    // With an index, the label changes and the figure is right-aligned in 21 columns. The data row
    // of the book shows the index in place of a class name.
    EXPECT_EQ(book[10], "      岩石完整性指数:   " + padLeft("0.45", " ", 21));
    EXPECT_EQ(book[46], "        1000      2.0d      25.00     0.45   ");
}

TEST(Module1Reports, EveryTableRowIs180ColumnsWide) {
    for (auto section : {SectionType::Round, SectionType::Oblong, SectionType::Rectangular}) {
        for (int p = 0; p < 5; ++p) {
            Inputs in;
            in.section = section;
            in.c = section == SectionType::Round ? "0" : "500";
            in.hr = section == SectionType::Rectangular ? "1.0b" : "1.0d";
            in.precision = static_cast<Precision>(p);
            // Every section kind under each of the five precisions gives a row of exactly 180
            // display columns, so the columns line up whichever rounding is chosen.
            const std::string row = tableRow(computed(in), 12);
            EXPECT_EQ(displayWidth(row), 180) << row;
        }
    }
    // The second heading line is narrower: ζr and ψc take one column each.
    const auto heading = tableHeading();
    for (std::size_t k : {0u, 1u, 2u, 4u})
        EXPECT_EQ(displayWidth(heading[k]), 180) << heading[k];
}

TEST(Module1Reports, PileNumbersBeyondTheirPadPushTheRowRight) {
    const Values v = computed(Inputs{});
    // Pile number 9999 still fits its padding, while 10000 adds one column, so a longer number is
    // written in full rather than cut.
    EXPECT_EQ(displayWidth(tableRow(v, 9999)), 180);
    EXPECT_EQ(displayWidth(tableRow(v, 10000)), 181);
}
