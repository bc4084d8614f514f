/*
 * Lays out module 3's fixed-width book and table text by wrapping module 1's pieces. bookLines
 * replaces module 1's diameter line with a method-and-deq pair on non-round piles, then adds three
 * summary blocks that end in the verdict. tableRow places the method cell after the dimensions and
 * the verdict cell at the end, matching the extra columns in tableHeading. pilePages gathers only
 * the parts the caller asks for: the text pages, the handed-in section, or the sheet row.
 */
#include "engine/module3/module3reports.h"

#include "engine/core/text.h"
#include "engine/module1/module1reports.h"
#include "engine/module3/module3handin.h"
#include "engine/report/columns.h"
#include "engine/report/handinpieces.h"

namespace sp::module3 {

using namespace sp::core;
using namespace sp::report::columns;

namespace {

// Item 4.1 of a non-round pile names the method and gives its deq, both ending in column 45 like
// the other values of the book.
void appendMethodLines(report::Lines& out, const Outcome& o) {
    const module1::Values& v = o.values;
    const bool rectangular = isRectangular(v.section);
    // Both labels have the same length, so the method name starts in the same column for either
    // section.
    const char* label = rectangular ? "  4.1 矩形桩等效直径算法:   " : "  4.1 椭圆桩等效直径算法:   ";
    out.push_back(label + L(deqMethodBookName(o.method, v.section), 17));
    // geometry.deq already holds the chosen method's value, since the calculation took its deq
    // through that method.
    out.push_back("      等效直径deq:          " + L(fixedText(v.geometry.deq, 6, 0), 17) + " mm");
}

// The three blocks that follow the pile's own block in item 5.
void appendSummaryBlocks(report::Lines& out, const Outcome& o) {
    const module1::Values& v = o.values;
    // Each block is a rule, two header lines, a rule and one value row; the header words sit over
    // the value cells, so a cell width and its header must change together.
    out.push_back(module1::kSummaryRule);
    out.push_back("      等效直径  等效直径  嵌岩深度  岩石强度 ");
    out.push_back("      算    法   deq(mm)   hr(mm)   frk(MPa) ");
    out.push_back(module1::kSummaryRule);
    out.push_back(sp(6) + C(methodCellText(o), 8) + sp(2) + C(fixedText(v.geometry.deq, 6, 0), 8) + sp(2) +
                  C(v.hrText, 8) + sp(2) + C(fixedText(v.frk, 6, 2), 8) + sp(1));
    out.push_back(module1::kSummaryRule);
    out.push_back("      完整程度  成    桩  深 径 比  综合系数 ");
    out.push_back("      (或指数)  工    艺   hr/deq     ζr    ");
    out.push_back(module1::kSummaryRule);
    out.push_back(sp(6) + C(v.integrityText, 8) + sp(2) + processShortText(v.process) + sp(2) +
                  C(fixedText(v.geometry.ratioToDeq, 6, 2), 8) + sp(2) + C(fixedText(v.zetaR, 5, 4), 8) + sp(1));
    out.push_back(module1::kSummaryRule);
    out.push_back("      桩承载力  桩混凝土  桩身强度  计算结果 ");
    out.push_back("       Ra(kN)   强度等级   Rc(kN)   合规判定 ");
    out.push_back(module1::kSummaryRule);
    // The third block ends with the verdict cell, closing the pile's summary.
    out.push_back(sp(6) + C(precisionText(v.ra, v.precision, 10), 8) + sp(2) + C(gradeItem(v.grade), 8) + sp(2) +
                  C(precisionText(v.rc, v.precision, 10), 8) + sp(2) + C(verdictText(*o.verdict), 8) + sp(1));
}

} // namespace

std::string methodCellText(const Outcome& o) {
    // A round pile shows "-" because its deq is d whatever method is held.
    return o.values.section == SectionType::Round ? "-" : deqMethodShortName(o.method);
}

report::Lines bookLines(const Outcome& o, int n) {
    const module1::Values& v = o.values;
    report::Lines out;
    module1::appendBookInputs(out, v, n);
    // Round piles keep module 1's diameter line as item 4.1; all others get the method and its
    // deq.
    if (v.section == SectionType::Round)
        out.push_back(module1::bookDiameterLine(v));
    else
        appendMethodLines(out, o);
    module1::appendBookResults(out, v);
    module1::appendSummaryPileBlock(out, v, n);
    appendSummaryBlocks(out, o);
    module1::appendBookClosing(out);
    return out;
}

report::Lines tableHeading() {
    // The title sits between two runs of 93 '=' each. The two header rows are spaced over the
    // cells tableRow writes, including the method and verdict columns.
    return {
        std::string(93, '=') + " 嵌岩桩计算书 " + std::string(93, '='),
        std::string(kTableWidth, '-'),
        " 基    桩  桩身截面  桩身直径  椭圆直段  矩形长边  矩形短边  等效直径  等效直径  嵌岩深度  岩石强度  完整程度"
        "  成    桩  深 径 比  综合系数  嵌岩阻力  桩承载力  桩混凝土  工艺系数  桩身强度  计算结果 ",
        " 编    号  类    型    d(mm)     c(mm)     a(mm)     b(mm)   算    法   deq(mm)   hr(mm)   frk(MPa)"
        "  (或指数)  工    艺   hr/deq     ζr      Qrk(kN)   Ra(kN)   强度等级    ψc      Rc(kN)   合规判定 ",
        std::string(kTableWidth, '-'),
    };
}

// Module 1's row with the method after the dimensions, one blank more after Rc, and the verdict.
std::string tableRow(const Outcome& o, int n) {
    const module1::Values& v = o.values;
    return module1::tableRowSection(v, n) + C(methodCellText(o), 8) + sp(2) + module1::tableRowValues(v) +
           module1::tableForceCell(v, v.rc, 2) + C(verdictText(*o.verdict), 8) + sp(1);
}

report::Lines tableClosing(const Moment& moment) { return module1::tableClosing(moment, kTableWidth); }

report::PilePages pilePages(const Outcome& o, int pileNumber, const Moment& moment, const report::PileParts& parts) {
    report::PilePages pages;
    pages.timeLine = module1::timeLine(moment);
    // parts.pages alone decides the fixed-width book and table.
    if (parts.pages) {
        pages.book = bookLines(o, pileNumber);
        pages.tableHeading = tableHeading();
        pages.tableRow = tableRow(o, pileNumber);
        pages.tableClosing = tableClosing(moment);
    }
    if (parts.handIn)
        pages.entry.section = pileSection(o, pileNumber);
    // The sheet row, its flag and the column headers are produced for either the handed-in book or
    // the sheet, so the two stay consistent.
    if (parts.handIn || parts.sheet) {
        pages.entry.tableRow = tableCells(o, pileNumber);
        // Flagged exactly when over-standard, so round and equal-area piles are never flagged.
        pages.entry.flagged = *o.verdict == ComplianceVerdict::OverStandard;
        pages.tableColumns = tableColumns();
    }
    // The time line and calculatedAt are filled whatever parts are asked for.
    pages.calculatedAt = report::calculatedAtText(moment);
    return pages;
}

} // namespace sp::module3
