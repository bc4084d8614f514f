/*
 * Formats a pile's section for its pile table row and for item 5 of the calculation book, in
 * fixed-width cells built from the core text padding helpers. Both name the section through
 * tableKindText and the pile through PileRegister::pileName, so the two pages show them alike.
 */
#include "engine/report/summaryblock.h"

#include "engine/core/text.h"

namespace sp::report {

using namespace sp::core;

namespace {
const std::string kSummaryRule = "      ---------------------------------------";
} // namespace

// A rectangular section takes the square text or the rectangle text according to `square`; other
// kinds take their own.
const char* tableKindText(SectionType type, bool square) {
    if (isRectangular(type))
        return sectionTableText(square ? SectionType::Square : SectionType::Rectangular);
    return sectionTableText(type);
}

std::string tableRowSection(SectionType type, bool square, const std::string& dText, const std::string& cText,
                            int pileNumber) {
    // A dash cell (8 + 2) and a dimension cell (6 + 4) take the same width, so the four columns d,
    // c, a and b line up whichever of them are filled.
    const std::string dash = padCentre("-", " ", 8) + spaces(2);
    const std::string d = padLeft(dText, " ", 6) + spaces(4);
    const std::string c = padLeft(cText, " ", 6) + spaces(4);
    std::string row = spaces(3) + padRight(PileRegister::pileName(pileNumber), " ", 6) + spaces(2) +
                      padCentre(tableKindText(type, square), " ", 8) + spaces(2);
    switch (type) {
    case SectionType::Round:
        return row + d + dash + dash + dash;
    case SectionType::Oblong:
        return row + d + c + dash + dash;
    // For rectangular sections, dText and cText fill a and b, after dashes for d and c.
    default:
        return row + dash + dash + d + c;
    }
}

void appendSummaryPileBlock(Lines& out, SectionType type, bool square, const std::string& dText,
                            const std::string& cText, int pileNumber) {
    out.push_back("5.基桩主要数据汇总");
    out.push_back(kSummaryRule);
    if (isRectangular(type)) {
        out.push_back("      基    桩  桩身截面  矩形长边  矩形短边 ");
        out.push_back("      编    号  类    型    a(mm)     b(mm)  ");
    } else {
        out.push_back("      基    桩  桩身截面  桩身直径  椭圆直段 ");
        out.push_back("      编    号  类    型    d(mm)     c(mm)  ");
    }
    out.push_back(kSummaryRule);
    // Round sections have no c, so the second dimension cell shows a dash.
    const std::string secondCell = type == SectionType::Round ? padCentre("-", " ", 8) : padCentre(cText, " ", 8);
    out.push_back(spaces(8) + padRight(PileRegister::pileName(pileNumber), " ", 6) + spaces(2) +
                  padCentre(tableKindText(type, square), " ", 8) + spaces(2) + padCentre(dText, " ", 8) + spaces(2) +
                  secondCell + spaces(1));
}

} // namespace sp::report
