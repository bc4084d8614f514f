// The optimisation page of module 3: the method loop for sections that are not round, the method
// and verdict columns, rows over the standard, the method's recall and the 190-column files.

#include "engine/optimise/optimisepage.h"
#include "optimisetestsupport.h"
#include "testsupport.h"

#include "engine/core/text.h"
#include "engine/module3/module3calc.h"

#include <gtest/gtest.h>

#include <map>

using namespace sp;
using namespace sp::optimise;

namespace {

// A fixed moment handed to resultFileLines, so the written files can be compared line for line
// with the stored fixtures.
const core::Moment kMoment{2026, 12, 10, 9, 30, 0};

// Builds a module 3 page, edits each given row starting at the minimum column, sets the run
// context and then runs at the default precision. Edits and context must come before run, which
// reads the table. An empty list runs the default table unchanged.
OptimisePage runPage(std::initializer_list<sp::test::RowTexts> rows, const RunContext& context = {}) {
    OptimisePage page(ModuleKind::Module3);
    sp::test::editRows(page, rows);
    page.setRunContext(context);
    page.run(core::kDefaultPrecision);
    return page;
}

// Returns the text of the first box whose name equals name, searching the outcome's boxes in
// order. A name that is absent gives an empty string, so a cell would then be expected to be empty
// too.
std::string box(const module1::Outcome& o, const char* name) {
    for (const auto& [b, text] : o.boxes)
        if (b == name)
            return text;
    return {};
}

} // namespace

TEST(Module3Page, OptionTableHasTheMethodRow) {
    const OptionTable table(ModuleKind::Module3);
    // Module 3 has 17 option rows, including its method row and its own Ra and Rc filter rows.
    ASSERT_EQ(table.rowCount(), 17);
    EXPECT_EQ(table.cell(kRow3Method, kColItem), "等效直径算法");
    EXPECT_EQ(table.cell(kRowDepth, kColMin), "2.0d");
    EXPECT_EQ(table.cell(kRowIndex, kColMin), "0.56");
    EXPECT_EQ(table.enables(kRow3Method, kColStep), OptionTable::Enables::Compute);
    EXPECT_EQ(table.enables(kRow3FilterRc, kColMax), OptionTable::Enables::Filter);
    // Row 14 has no named constant here. Its minimum cell enables neither computing nor filtering.
    EXPECT_EQ(table.enables(14, kColMin), OptionTable::Enables::Nothing);
}

TEST(Module3Page, DefaultRunComputesEveryCandidateAsTheModuleDoes) {
    OptimisePage page = runPage({});
    const ResultTable& t = page.candidates();
    // The default table gives 192 + 1152 + 1152 + 384 = 2880 candidates, which are the four
    // section counts checked below.
    ASSERT_EQ(t.rowCount(), 2880u);
    std::map<std::string, int> kinds;
    for (const std::string& kind : sp::test::column(t, kColSection))
        ++kinds[kind];
    EXPECT_EQ(kinds["圆  桩"], 192);
    EXPECT_EQ(kinds["椭圆桩"], 1152);
    EXPECT_EQ(kinds["矩形桩"], 1152);
    EXPECT_EQ(kinds["方  桩"], 384);

    const RowCells first = t.cells(0);
    EXPECT_EQ(first[kColNumber], "ZH-0001");
    EXPECT_EQ(first[kColDepth], "2.0d");
    EXPECT_EQ(first[kColIntegrity], "完整");
    // A round pile has no equivalent-diameter method, so its method cell shows a dash.
    EXPECT_EQ(first[kColDeqMethod], "-");
    EXPECT_EQ(first[kColRemark], "合规");
    EXPECT_EQ(t.header(kColRemark), "合规判定");

    // Each row id is decoded back into its inputs and recalculated directly by module3::calculate.
    // Every shown cell must equal the module's own box text, so the page adds no formatting of its
    // own. The streamed index names the failing row.
    const CandidateSpace& space = t.store()->space();
    for (std::size_t i = 0; i < t.rowCount(); ++i) {
        const RowCells cells = t.cells(i);
        const module3::Outcome o = module3::calculate(std::get<module3::Inputs>(
            candidateInputs(space, space.decode(t.rowId(i)), core::kDefaultPrecision)));
        ASSERT_TRUE(o.ok()) << i;
        EXPECT_EQ(cells[kColDeq], box(o, module1::kBoxDeq)) << i;
        EXPECT_EQ(cells[kColRatio], box(o, module1::kBoxRatio)) << i;
        EXPECT_EQ(cells[kColZetaR], box(o, module1::kBoxZetaR)) << i;
        EXPECT_EQ(cells[kColRa], box(o, module1::kBoxRa)) << i;
        EXPECT_EQ(cells[kColRc], box(o, module1::kBoxRc)) << i;
        EXPECT_EQ(cells[kColRemark], module3::verdictText(*o.verdict)) << i;
        // The page's over-standard flag must agree with the module's verdict for every row, not
        // only with the remark text.
        EXPECT_EQ(t.overStandard(i), *o.verdict == module3::ComplianceVerdict::OverStandard) << i;
    }
}

TEST(Module3Page, OverStandardRowsAreMarkedInBothTables) {
    // One oblong pile with the two default methods.
    OptimisePage page = runPage({{kRowSection, {"2", "2", "1"}},
                                 {kRowDiameter, {"1000", "1000", "1"}},
                                 {kRowStraight, {"500", "500", "1"}},
                                 {kRowDepth, {"2.0d", "2.0d", "1.0d"}},
                                 {kRowFrk, {"35", "35", "1"}},
                                 {kRowBasis, {"1", "1", "1"}},
                                 {kRowClass, {"1", "1", "1"}},
                                 {kRowGrade, {"C30", "C30", "5"}},
                                 {kRowProcess, {"2", "2", "1"}}});
    const ResultTable& t = page.candidates();
    // Every range except the method row holds one value, so the two rows differ only in their
    // method: area-equal first, perimeter-equal second.
    ASSERT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(t.cell(0, kColDeqMethod), "面积相等");
    EXPECT_EQ(t.cell(0, kColRemark), "合规");
    EXPECT_FALSE(page.overStandard(0));
    EXPECT_EQ(t.cell(1, kColDeqMethod), "周长相等");
    EXPECT_EQ(t.cell(1, kColRemark), "超规");
    EXPECT_TRUE(page.overStandard(1));

    // Zero in all four bound cells constrains nothing, as the bounds cases further down show, so
    // the filter keeps both rows.
    page.editCell(kRow3FilterRa, kColMin, "0");
    page.editCell(kRow3FilterRa, kColMax, "0");
    page.editCell(kRow3FilterRc, kColMin, "0");
    page.editCell(kRow3FilterRc, kColMax, "0");
    page.headerClick(kColRc); // the overstandard row need not stay second
    page.filter();
    // After sorting by Rc, the over-standard flag must follow each row's own remark and not its
    // position, which proves the flag travels with the row.
    ASSERT_EQ(page.filtered().rowCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(page.overStandard(i), page.filtered().cell(i, kColRemark) == "超规");
}

TEST(Module3Page, MethodRowIsEnumeratedForSectionsThatAreNotRound) {
    // Non-round sections multiply by the number of methods and round ones do not. A method range
    // of 0 to 9 gives eight methods, so the first case is 192 round rows plus 8 × 2688 / 2 for the
    // other sections, where 2688 holds the two default methods. Round piles alone stay at 192 for
    // any method range. Squares with one method give half of 384.
    struct Case {
        std::vector<std::string> sections;
        std::vector<std::string> methods;
        std::uint64_t rows;
    } cases[] = {
        {{"1", "4", "1"}, {"0", "9", "1"}, 192 + 8 * (1152 + 1152 + 384) / 2},
        {{"1", "1", "1"}, {"1", "8", "1"}, 192},
        {{"4", "4", "1"}, {"3", "3", "1"}, 384 / 2},
    };
    for (const Case& c : cases) {
        OptimisePage page = runPage({{kRowSection, c.sections}, {kRow3Method, c.methods}});
        EXPECT_EQ(page.candidates().rowCount(), c.rows) << c.sections[0] << c.methods[0];
    }
    // Oblong piles only, with the full method range. There must be eight distinct methods, each
    // carrying half of the 1152 oblong rows.
    OptimisePage all = runPage({{kRowSection, {"2", "2", "1"}}, {kRow3Method, {"0", "9", "1"}}});
    std::map<std::string, int> methods;
    for (const std::string& m : sp::test::column(all.candidates(), kColDeqMethod))
        ++methods[m];
    ASSERT_EQ(methods.size(), 8u);
    EXPECT_EQ(methods["回转imin"], 1152 / 2);
}

TEST(Module3Page, RecallSelectsTheMethod) {
    // A rectangular section with method code 4 gives a first row whose method is 回转imin.
    OptimisePage page = runPage({{kRowSection, {"3", "3", "1"}}, {kRow3Method, {"4", "4", "1"}}});
    ASSERT_EQ(page.candidates().cell(0, kColDeqMethod), "回转imin");
    const auto recall = page.recall(0);
    ASSERT_TRUE(recall);
    // The recalled positions are one less than the codes: method 4 gives 3 and section 3 gives 2.
    // The depth text uses "b" for this section instead of "d".
    EXPECT_EQ(recall->methodPosition, 3);
    EXPECT_EQ(recall->sectionPosition, 2);
    EXPECT_EQ(recall->depth, "2.0b");

    OptimisePage round = runPage({{kRowSection, {"1", "1", "1"}}});
    const auto roundRecall = round.recall(0);
    ASSERT_TRUE(roundRecall);
    // A round row recalls no method position at all.
    EXPECT_FALSE(roundRecall->methodPosition.has_value());
}

TEST(Module3Page, InputLayerAfterARunHoldsTheMethod) {
    OptimisePage page(ModuleKind::Module3);
    sp::test::editRows(page, {{kRowSection, {"1", "2", "1"}}});
    // Unlike runPage, this starts the run and drives it by hand with runToEnd, after which the
    // input layer must have been written.
    OptimisePage::RunStart start = page.startRun(core::kDefaultPrecision);
    start.run->runToEnd();
    ASSERT_TRUE(start.run->inputLayer().written);
    const OneLayerFields& s = start.run->inputLayer().oneLayer();
    // With round and oblong piles enumerated, the layer holds the perimeter-equal method and an
    // over-standard verdict, and its first box colour is red.
    EXPECT_EQ(s.method, module3::DeqMethod::PerimeterEqual);
    EXPECT_EQ(s.verdict, module3::ComplianceVerdict::OverStandard);
    ASSERT_FALSE(s.boxColours.empty());
    EXPECT_EQ(s.boxColours.front().second, core::kRed);

    OptimisePage round(ModuleKind::Module3);
    sp::test::editRows(round, {{kRowSection, {"1", "1", "1"}}});
    OptimisePage::RunStart roundRun = round.startRun(core::kDefaultPrecision);
    roundRun.run->runToEnd();
    EXPECT_FALSE(roundRun.run->inputLayer().oneLayer().method.has_value()); // the list keeps its method
    EXPECT_EQ(roundRun.run->inputLayer().oneLayer().verdict, module3::ComplianceVerdict::Compliant);
}

TEST(Module3Page, GradeMinimumAboveC60IsTakenAsC60) {
    // Both grade ends lie above C60, so one grade remains. The round count therefore halves from
    // the default 192, and every row reads C60.
    OptimisePage page = runPage({{kRowSection, {"1", "1", "1"}}, {kRowGrade, {"C65", "C70", "5"}}});
    ASSERT_EQ(page.candidates().rowCount(), 192u / 2);
    for (const std::string& grade : sp::test::column(page.candidates(), kColGrade))
        ASSERT_EQ(grade, "C60");
}

TEST(Module3Page, FilesOfASmallRun) {
    // Every range holds one value except the methods 3 to 4. That gives one round row plus two
    // rows for each of the three other sections, seven in all.
    OptimisePage page = runPage({{kRowDiameter, {"1200", "1200", "1"}},
                                 {kRowStraight, {"600", "600", "1"}},
                                 {kRowLongSide, {"2000", "2000", "1"}},
                                 {kRowShortSide, {"1250.5", "1250.5", "1"}},
                                 {kRowSquareSide, {"1500", "1500", "1"}},
                                 {kRowDepth, {"2.0d", "2.0d", "1.0d"}},
                                 {kRowFrk, {"24.5", "24.5", "1"}},
                                 {kRowBasis, {"1", "1", "1"}},
                                 {kRowClass, {"2", "2", "1"}},
                                 {kRowGrade, {"C40", "C40", "5"}},
                                 {kRowProcess, {"1", "1", "1"}},
                                 {kRow3Method, {"3", "4", "1"}}});
    ASSERT_EQ(page.candidates().rowCount(), 7u);
    const auto raw = resultFileLines(page.candidates(), ResultFileKind::Raw, kMoment);
    // The raw file holds the seven data rows plus nine other lines.
    ASSERT_EQ(raw.size(), 7u + 9u);
    // Every line but the last must be 190 display columns wide, not bytes. The exceptions are
    // heading 2 at index 3 and the note at index 5 + 7 + 1 = 13.
    for (std::size_t i = 0; i + 1 < raw.size(); ++i)
        if (i != 3 && i != 5 + 7 + 1) { // heading 2 (ζr and ψc count one column each), the note
            EXPECT_EQ(core::displayWidth(raw[i]), 190) << i;
        }
    EXPECT_EQ(raw, sp::test::fixtureLines("optimise/module3_raw_small.txt"));

    // Sort by the first column, then filter with zero bounds so that all seven rows are kept. The
    // filtered file's fourth line must carry the method heading.
    page.headerClick(kColFirst);
    page.editCell(kRow3FilterRa, kColMin, "0");
    page.editCell(kRow3FilterRa, kColMax, "0");
    page.editCell(kRow3FilterRc, kColMin, "0");
    page.editCell(kRow3FilterRc, kColMax, "0");
    page.filter();
    const auto filtered = resultFileLines(page.filtered(), ResultFileKind::Filtered, kMoment);
    EXPECT_NE(filtered[3].find("方    法"), std::string::npos);
    EXPECT_EQ(filtered, sp::test::fixtureLines("optimise/module3_filtered_small.txt"));
}

// Module 3 filters on its own rows 15 (Ra) and 16 (Rc). Three round piles, 2.0d in frk 35 "完整"
// (ζ 0.90), mud-protected C30 (ψc 0.60, fc 14.3): Ra = 0.90 · 35 · Ap / 2000, Rc = 8.58 · Ap / 1000.
// d 1000: Ra 12370.02, Rc 6738.72; d 1500: 27832.55, 15162.11; d 2000: 49480.08, 26954.86.
TEST(Module3Page, FilterTakesTheRcBoundsFromItsOwnRow) {
    OptimisePage page = runPage({{kRowSection, {"1", "1", "1"}},
                                 {kRowDiameter, {"1000", "2000", "500"}},
                                 {kRowDepth, {"2.0d", "2.0d", "1.0d"}},
                                 {kRowFrk, {"35", "35", "1"}},
                                 {kRowBasis, {"1", "1", "1"}},
                                 {kRowClass, {"1", "1", "1"}},
                                 {kRowGrade, {"C30", "C30", "5"}},
                                 {kRowProcess, {"2", "2", "1"}}});
    // Three diameters, 1000, 1500 and 2000, are kept in that order as ZH-1 to ZH-3.
    ASSERT_EQ(page.candidates().rowCount(), 3u);
    // The cells show the commented values rounded to whole numbers. For example, 27832.55 becomes
    // 27833 and 26954.86 becomes 26955.
    ASSERT_EQ(sp::test::column(page.candidates(), kColRa), (std::vector<std::string>{"12370", "27833", "49480"}));
    ASSERT_EQ(sp::test::column(page.candidates(), kColRc), (std::vector<std::string>{"6739", "15162", "26955"}));

    // Bounds are compared with the shown whole numbers: a lower Rc bound of 6739 keeps ZH-1, whose
    // exact Rc is 6738.72. Where both rows are bounded, a row must pass both. For example, Ra of
    // at most 30000 keeps ZH-1 and ZH-2, Rc of at least 10000 keeps ZH-2 and ZH-3, so only ZH-2 is
    // left. An upper bound of 100 below the lower 26955 is raised to 26955, leaving only ZH-3.
    // Negative lower bounds keep everything.
    const struct {
        const char *raLower, *raUpper, *rcLower, *rcUpper;
        std::vector<std::string> kept;
    } cases[] = {
        {"0", "0", "10000", "20000", {"ZH-2"}},
        {"0", "0", "6739", "15162", {"ZH-1", "ZH-2"}}, // both ends inclusive
        {"0", "0", "6740", "15161", {}},
        {"0", "0", "20000", "0", {"ZH-3"}},            // an upper bound of 0 does not constrain
        {"0", "0", "26955", "100", {"ZH-3"}},          // the upper bound becomes the lower one
        {"0", "30000", "10000", "0", {"ZH-2"}},
        {"12370", "27833", "0", "0", {"ZH-1", "ZH-2"}},
        {"12371", "0", "0", "15162", {"ZH-2"}},
        {"-5", "0", "-1", "0", {"ZH-1", "ZH-2", "ZH-3"}},
    };
    for (const auto& c : cases) {
        page.editCell(kRow3FilterRa, kColMin, c.raLower);
        page.editCell(kRow3FilterRa, kColMax, c.raUpper);
        page.editCell(kRow3FilterRc, kColMin, c.rcLower);
        page.editCell(kRow3FilterRc, kColMax, c.rcUpper);
        ASSERT_TRUE(page.filterEnabled());
        // An empty result is still not an error: filter returns no message. The status text
        // reports the empty set, and saving is disabled.
        ASSERT_EQ(page.filter(), std::nullopt);
        const std::string bounds = std::string(c.raLower) + " " + c.raUpper + " " + c.rcLower + " " + c.rcUpper;
        EXPECT_EQ(sp::test::column(page.filtered(), kColNumber), c.kept) << bounds;
        EXPECT_EQ(page.status().text, c.kept.empty() ? std::string("无满足条件桩，调整区间再筛选")
                                                     : "筛选完成，桩数：" + std::to_string(c.kept.size()) + " 根")
            << bounds;
        EXPECT_EQ(page.saveEnabled(), !c.kept.empty()) << bounds;
    }
}
