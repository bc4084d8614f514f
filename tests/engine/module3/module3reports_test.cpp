/*
 * Checks module 3's report output: the calculation book and the summary table. One test drives a
 * Session through two computations and compares both documents with fixture files. The others
 * build Inputs with the local helpers, run `calculate`, pick single book lines (`bookLines`) or a
 * table row (`tableRow`) by index, and check fixed texts or widths. Widths are measured with
 * `displayWidth`, not byte size, so rows that mix Chinese and ASCII text can be compared with
 * column counts such as 200 and 45.
 */
#include "engine/core/text.h"
#include "engine/module3/module3reports.h"
#include "engine/module3/module3session.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace sp::core;
using namespace sp::module3;

namespace {

// On failure, records a non-fatal failure that carries the outcome's message, but still returns
// the outcome so the caller's own checks go on and report too.
Outcome computed(const Inputs& in) {
    const Outcome o = calculate(in);
    EXPECT_TRUE(o.ok()) << o.message;
    return o;
}

// Sets only section, d, c, hr and method; every other field keeps the Inputs default. hr carries
// the suffix the section needs: "d" for round and oblong, "b" otherwise, so a Rectangular pile
// gets "1.0b".
Inputs pile(SectionType section, const char* d, const char* c, DeqMethod method) {
    Inputs in;
    in.section = section;
    in.d = d;
    in.c = c;
    in.hr = section == SectionType::Round || section == SectionType::Oblong ? "2.0d" : "1.0b";
    in.method = method;
    return in;
}

} // namespace

// An oblong pile by the largest gyration, then a rectangle entered short side first, by its short
// side, with an integrity index, the dry process and two decimals.
TEST(Module3Reports, OblongAndRectangleMatchTheFixtures) {
    // The oblong run keeps the session's default d and c. The rectangle run then rewrites every
    // field it depends on before the second compute. Both fixtures are compared only after the two
    // computations.
    Session s;
    s.chooseSection(SectionType::Oblong);
    s.chooseMethod(DeqMethod::GyrationMax);
    s.setFieldText(kFieldHr, "2.0d");
    s.setFieldText(kFieldFrk, "10");
    s.setFieldText(kFieldIntegrity, "完整");
    // Moment is given as year, month, day, hour, minute, second, as the closing line below shows
    // with {2026, 1, 2, ...} → "2026/1/2".
    ASSERT_TRUE(s.compute(Moment{2026, 12, 10, 9, 30, 0}).ok());
    s.chooseSection(SectionType::Rectangular);
    s.chooseMethod(DeqMethod::ShortSide);
    s.setFieldText(kFieldD, "1000");
    s.setFieldText(kFieldC, "2000");
    s.setFieldText(kFieldHr, "1.5b");
    s.setFieldText(kFieldFrk, "40");
    // Here the integrity is a numeric index rather than a class name as in the oblong run.
    s.setFieldText(kFieldIntegrity, "0.45");
    s.chooseGrade(3);
    s.chooseProcess(0);
    s.choosePrecision(Precision::TwoDecimals);
    ASSERT_TRUE(s.compute(Moment{2026, 12, 10, 10, 5, 7}).ok());

    EXPECT_EQ(s.documents().book().lines(), sp::test::fixtureLines("module3/oblong_and_rectangle_book.txt"));
    EXPECT_EQ(s.documents().table().lines(), sp::test::fixtureLines("module3/oblong_and_rectangle_table.txt"));
}

TEST(Module3Reports, RoundPileKeepsItsDiameterLineAndDashesTheMethod) {
    // Round pile with c "0". Its book is 59 lines long, against 61 for the oblong pile in the last
    // test.
    const Outcome o = computed(pile(SectionType::Round, "1000", "0", DeqMethod::GyrationMax));
    const auto book = bookLines(o, 1);
    ASSERT_EQ(book.size(), 59u);
    EXPECT_EQ(book[21], "  4.1 桩身直径d:                         1000 mm");
    EXPECT_EQ(book[22], "      桩身截面面积Ap:                    0.79 m^2");
    // The method cell of a round pile holds "-" in place of a method.
    EXPECT_EQ(book[46], "          -       1000      2.0d      25.00  ");
    const std::string verdictEnd = "  合规   ";
    EXPECT_EQ(book[56].substr(book[56].size() - verdictEnd.size()), verdictEnd);
    const std::string row = tableRow(o, 1);
    // The round row dashes the four cells that have no meaning for a round pile, then repeats
    // 1000.
    const std::string start = "   ZH1      圆  桩     1000        -         -         -         -       1000  ";
    EXPECT_EQ(row.substr(0, start.size()), start);
}

TEST(Module3Reports, SquareIsNamedSquareInTheTablesOnly) {
    // Equal sides on a Rectangular section. The section-type line of the book still reads
    // rectangle, while the summary row and the table row read square.
    const Outcome o = computed(pile(SectionType::Rectangular, "1500", "1500", DeqMethod::ShortSide));
    const auto book = bookLines(o, 1);
    EXPECT_EQ(book[4], "      桩身截面类型:                    矩形桩");
    EXPECT_EQ(book[22], "  4.1 矩形桩等效直径算法:      取截面短边尺寸");
    EXPECT_EQ(book[23], "      等效直径deq:                       1500 mm");
    EXPECT_EQ(book[43], "        ZH1      方  桩     1500      1500   ");
    const std::string row = tableRow(o, 1);
    EXPECT_NE(row.find(" 方  桩 "), std::string::npos);
    // The method cell of the table row reads short side ("截面短边") here, not the book's longer
    // wording.
    EXPECT_NE(row.find("    1500    截面短边    1500  "), std::string::npos);
}

TEST(Module3Reports, EveryRowIs200ColumnsAndRcIsFollowedByOneBlankMore) {
    // Rc = 0.60 · 14.3 · Ap / 1000: round d 1000 6738.72 kN; oblong 1000 with 500 (Ap 1 285 398.16 mm²)
    // 11028.72 kN; rectangle 1000 × 500 4290 kN. By precision ("两位小数", "一位小数", "个位取整",
    // "十位取整", "百位取整"): right-aligned in 8 and two blanks, or in 7 and three blanks.
    const char* rcCells[3][5] = {
        {" 6738.72  ", "  6738.7  ", "   6739   ", "   6730   ", "   6700   "},
        {"11028.72  ", " 11028.7  ", "  11029   ", "  11020   ", "  11000   "},
        {" 4290.00  ", "  4290.0  ", "   4290   ", "   4290   ", "   4200   "},
    };
    // Every section is tried with every method and all five precisions, so each row text is
    // measured 3 × kDeqMethodCount × 5 times.
    const SectionType sections[] = {SectionType::Round, SectionType::Oblong, SectionType::Rectangular};
    for (int k = 0; k < 3; ++k) {
        const SectionType section = sections[k];
        for (int m = 0; m < kDeqMethodCount; ++m) {
            for (int p = 0; p < 5; ++p) {
                // A round pile gets c "0", the others "500", which gives the three Rc values in
                // the table above.
                Inputs in = pile(section, "1000", section == SectionType::Round ? "0" : "500", DeqMethod(m));
                // Precision values 0..4 follow the order of the existing comment. The expected
                // cells show the tens and hundreds modes cutting down, not rounding: 6738.72 →
                // 6730 and 6700, and 11028.72 → 11020. The integer mode rounds: 6738.72 → 6739.
                in.precision = static_cast<Precision>(p);
                const Outcome o = computed(in);
                const std::string row = tableRow(o, 12);
                // The width must not change with precision or method. Only the Rc cell's padding
                // moves, keeping 10 columns in all.
                EXPECT_EQ(displayWidth(row), 200) << row;
                // Rc and the verdict close the row: the verdict centred in 8 and one blank. Only a
                // round pile or equal areas comply.
                const bool compliant = section == SectionType::Round || m == 0;
                const std::string tail = std::string(rcCells[k][p]) + (compliant ? "  合规   " : "  超规   ");
                // Guards the substr below, which would throw if the row were shorter than the
                // expected tail.
                ASSERT_GE(row.size(), tail.size());
                EXPECT_EQ(row.substr(row.size() - tail.size()), tail) << row;
            }
        }
    }
    const auto heading = tableHeading();
    // Of the five heading lines, the one at index 3 is two columns short at 198; the others match
    // the 200 of the rows.
    ASSERT_EQ(heading.size(), 5u);
    for (std::size_t k : {0u, 1u, 2u, 4u})
        EXPECT_EQ(displayWidth(heading[k]), 200) << heading[k];
    EXPECT_EQ(displayWidth(heading[3]), 198);
    const auto closing = tableClosing(Moment{2026, 1, 2, 0, 0, 0});
    // Indices 0 and 2 are rules as wide as a row. Index 3 is the date with month and day unpadded.
    EXPECT_EQ(closing[0], std::string(200, '-'));
    EXPECT_EQ(closing[2], std::string(200, '='));
    EXPECT_EQ(closing[3], "计算时间：2026/1/2");
}

TEST(Module3Reports, SummaryRowsAre45ColumnsWide) {
    for (int m = 0; m < kDeqMethodCount; ++m) {
        for (int p = 0; p < 5; ++p) {
            // An oblong pile of 1800 and 1200 under every method and precision. Its book always
            // has 61 lines, and the summary lines checked keep 45 columns whatever Rc's format.
            Inputs in = pile(SectionType::Oblong, "1800", "1200", DeqMethod(m));
            in.precision = static_cast<Precision>(p);
            const auto book = bookLines(computed(in), 3);
            ASSERT_EQ(book.size(), 61u);
            for (std::size_t k : {43u, 48u, 53u, 58u})
                EXPECT_EQ(displayWidth(book[k]), 45) << book[k];
            EXPECT_EQ(displayWidth(book[22]), 45) << book[22];
        }
    }
}
