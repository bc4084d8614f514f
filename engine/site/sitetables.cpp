/*
 * Builds the pile-length table from a designed site. pileCells turns one pile and its Design into
 * shown cells (text plus number) and unrounded texts. tableSheet gathers those cells into a sheet,
 * flagging unanswered piles and, for a CSV, appending the unrounded columns. tablePage lays out
 * the same shown texts as aligned text lines between a header of settings and a line of totals.
 * Piles and designs are paired by index, so both outputs stop at the shorter list.
 */
#include "engine/site/sitetables.h"

#include "engine/core/geometry.h"
#include "engine/core/tables.h"
#include "engine/core/text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace sp::site {

using handin::SheetCell;
using handin::SheetColumn;

namespace {

// The columns by name, so that a row is filled by what it holds rather than by position.
enum Column {
    // The order must match tableColumns() entry for entry, because each value indexes both the
    // column titles and a row's cell vectors; kColumnCount sizes those vectors.
    kPile, kHole, kSection, kD, kC, kTop, kRockHead, kToe, kSocket, kSound, kLength, kRa, kRc, kRaRequired, kN,
    kToeStratum, kPasses, kResult, kRemark, kColumnCount
};

// The figures a CSV repeats unrounded, in the order of their columns.
constexpr Column kUnrounded[] = {kTop, kRockHead, kToe, kSocket, kSound, kLength, kRa, kRc, kRaRequired, kN};

// Whether a column holds a figure (right-aligned on the page).
bool isFigure(int column) { return column >= kD && column <= kN; }

// A figure written whole, the shortest text that reads back as the same double.
std::string exactText(double value) {
    char buffer[64];
    // Without a format, to_chars gives the shortest text that reads back as the same double; if it
    // fails, generalText is used instead.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : core::generalText(value);
}

// Whole millimetres in m with three decimals: 123456 → "123.456".
std::string exactMetres(long long mm) {
    // Splits into whole metres and a remainder of mm: -1234 gives whole 1234, remainder "234", and
    // the result "-1.234"; -5 gives "-0.005".
    const long long whole = std::llabs(mm);
    std::string digits = std::to_string(whole % 1000);
    // Left-pads the remainder to three digits, so 5 becomes "005".
    digits.insert(0, 3 - digits.size(), '0');
    return (mm < 0 ? "-" : "") + std::to_string(whole / 1000) + "." + digits;
}

// The text is rounded for display while the number keeps the exact mm/1000, so a workbook holds
// the unrounded value behind its format.
SheetCell metresCell(long long mm) { return {metresText(mm), static_cast<double>(mm) / 1000.0}; }
SheetCell forceCell(double kn) { return {core::fixedText(kn, 15, 0), kn}; }
SheetCell millimetresCell(double mm) { return {core::generalText(mm), mm}; }

std::string joined(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += separator;
        text += name;
    }
    return text;
}

// The cells of one pile, shown and (for the CSV) unrounded.
struct PileCells {
    // Both vectors start with one empty entry per column, so any column a pile does not fill stays
    // blank.
    std::vector<SheetCell> shown = std::vector<SheetCell>(kColumnCount);
    std::vector<std::string> unrounded = std::vector<std::string>(kColumnCount);
};

PileCells pileCells(const Site& site, const Pile& pile, const Design& design) {
    PileCells cells;
    auto& shown = cells.shown;
    auto& exact = cells.unrounded;
    const auto metres = [&](Column column, long long mm) {
        shown[column] = metresCell(mm);
        exact[column] = exactMetres(mm);
    };
    const auto force = [&](Column column, double kn) {
        shown[column] = forceCell(kn);
        exact[column] = exactText(kn);
    };
    shown[kPile].text = pile.name;
    // A hole index outside the site's holes leaves 钻孔 blank instead of failing.
    if (pile.hole < site.holes.size())
        shown[kHole].text = site.holes[pile.hole].name;
    shown[kSection].text = core::sectionItemText(pile.section);
    shown[kD] = millimetresCell(pile.d);
    // A round section has no c, so the cell is left empty.
    if (pile.section != core::SectionType::Round)
        shown[kC] = millimetresCell(pile.c);
    metres(kTop, pile.top);
    if (design.rockHead)
        metres(kRockHead, *design.rockHead);
    // Toe, lengths, Ra, stratum and passes exist only for an answered design; an unanswered pile
    // shows them blank.
    if (design.ok) {
        metres(kToe, design.toe);
        metres(kSocket, design.socket);
        metres(kSound, design.soundLength);
        metres(kLength, design.length);
        force(kRa, design.ra);
        shown[kToeStratum].text = design.toeStratum;
        shown[kPasses].text = joined(design.passes, "、");
    }
    // The body's strength is known unless the pile stopped before it was computed.
    if (design.ok || design.rc > 0.0)
        force(kRc, design.rc);
    force(kRaRequired, pile.raRequired);
    if (pile.n)
        force(kN, *pile.n);
    // Answered piles get the label for Reason::None; unanswered ones also get the 说明 text from
    // remarkText.
    shown[kResult].text = reasonLabel(design.ok ? Reason::None : design.reason);
    if (!design.ok)
        shown[kRemark].text = remarkText(design);
    return cells;
}

} // namespace

const std::vector<SheetColumn>& tableColumns() {
    static const std::vector<SheetColumn> columns = {
        {"桩号", ""},     {"钻孔", ""},     {"截面", ""},         {"d", "mm"},     {"c", "mm"},
        {"桩顶标高", "m"}, {"岩面标高", "m"}, {"桩底标高", "m"},     {"入岩深度", "m"}, {"有效嵌岩长度", "m"},
        {"桩长", "m"},     {"Ra", "kN"},     {"Rc", "kN"},         {"Ra,req", "kN"}, {"N", "kN"},
        {"持力层", ""},    {"穿越", ""},     {"结果", ""},         {"说明", ""},
    };
    return columns;
}

const std::vector<SheetColumn>& unroundedColumns() {
    // Built once, on the first call, in kUnrounded order; for example 桩顶标高 (m) becomes "桩顶标高 未修约"
    // with unit m.
    static const std::vector<SheetColumn> columns = [] {
        std::vector<SheetColumn> out;
        for (const Column column : kUnrounded) {
            const SheetColumn& shown = tableColumns()[column];
            out.push_back({shown.title + " 未修约", shown.unit});
        }
        return out;
    }();
    return columns;
}

std::string remarkText(const Design& design) {
    std::string text = design.message;
    std::string figures;
    if (design.maxRa) {
        figures = "孔内最大Ra " + core::fixedText(*design.maxRa, 15, 0) + " kN";
        if (design.maxToe)
            figures += "（桩底标高 " + metresText(*design.maxToe) + " m）";
    }
    // A least carrying toe replaces the largest-Ra figures instead of adding to them, so when both
    // are set, only the least toe is shown.
    if (design.leastToe)
        figures = "满足承载力的最高桩底标高 " + metresText(*design.leastToe) + " m";
    // The depth the hole must reach is added after any earlier figure, joined with "，".
    if (design.holeMustReach)
        figures += (figures.empty() ? "" : "，") + std::string("钻孔须钻至标高 ") + metresText(*design.holeMustReach) + " m";
    if (!figures.empty())
        text += (text.empty() ? "" : "；") + figures;
    return text;
}

std::string metresText(long long mm) {
    // Rounds half away from zero by adding 5 to the absolute mm before dividing: 123455 gives
    // 12346 cm, which is "123.46".
    const long long centimetres = (std::llabs(mm) + 5) / 10;
    std::string cents = std::to_string(centimetres % 100);
    cents.insert(0, 2 - cents.size(), '0');
    // The minus sign is written only when the rounded value is nonzero, so -4 mm becomes "0.00"
    // and not "-0.00".
    return (mm < 0 && centimetres > 0 ? "-" : "") + std::to_string(centimetres / 100) + "." + cents;
}

handin::Sheet tableSheet(const Site& site, const std::vector<Design>& designs, bool unrounded) {
    handin::Sheet sheet;
    sheet.sheetName = kTableName;
    sheet.sheetColumns = tableColumns();
    if (unrounded)
        sheet.sheetColumns.insert(sheet.sheetColumns.end(), unroundedColumns().begin(), unroundedColumns().end());
    // Any piles or designs beyond the shorter list are ignored.
    const std::size_t count = std::min(site.piles.size(), designs.size());
    for (std::size_t k = 0; k < count; ++k) {
        PileCells cells = pileCells(site, site.piles[k], designs[k]);
        handin::SheetRow row = std::move(cells.shown);
        if (unrounded)
            for (const Column column : kUnrounded)
                row.push_back({cells.unrounded[column], {}});
        sheet.rows.push_back(std::move(row));
        // The flags run parallel to the rows; true marks a pile with no answer, which is drawn
        // red.
        sheet.flags.push_back(!designs[k].ok);
    }
    return sheet;
}

namespace {

// The page's two heading lines per column: the title, and the unit in brackets.
std::string unitText(const SheetColumn& column) { return column.unit.empty() ? "" : "(" + column.unit + ")"; }

std::string yesNo(bool value) { return value ? "考虑" : "不考虑"; }

std::string trimmedRight(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

std::vector<std::string> tablePage(const Site& site, const std::vector<Design>& designs, const Settings& settings,
                                   const core::Moment& at) {
    const std::vector<SheetColumn>& columns = tableColumns();
    const std::size_t count = std::min(site.piles.size(), designs.size());
    std::vector<std::vector<std::string>> rows;
    // Counts the answered designs for the closing totals line.
    std::size_t answered = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const PileCells cells = pileCells(site, site.piles[k], designs[k]);
        std::vector<std::string> row;
        for (const SheetCell& cell : cells.shown)
            row.push_back(cell.text);
        rows.push_back(std::move(row));
        answered += designs[k].ok ? 1 : 0;
    }

    // Each column as wide as its widest text; two blanks between columns, one in front.
    std::vector<int> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A column is as wide as the widest display width among its title, its bracketed unit and
        // every row's text in that column.
        widths[c] = std::max(core::displayWidth(columns[c].title), core::displayWidth(unitText(columns[c])));
        for (const auto& row : rows)
            widths[c] = std::max(widths[c], core::displayWidth(row[c]));
    }
    int width = 1;
    for (const int w : widths)
        width += w + 2;
    // One leading blank plus each width and two blanks, minus the trailing two, with at least 60:
    // widths 10 and 20 give 1+12+22-2 = 33, so 60 is used.
    width = std::max(width - 2, 60);

    const auto line = [&](const std::vector<std::string>& cells, bool heading) {
        std::string text = " ";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += "  ";
            // Figures right-aligned under their centred headings; texts left-aligned with theirs.
            if (!isFigure(static_cast<int>(c)))
                text += core::padRight(cells[c], " ", widths[c]);
            else if (heading)
                text += core::padCentre(cells[c], " ", widths[c]);
            else
                text += core::padLeft(cells[c], " ", widths[c]);
        }
        // Trailing blanks are trimmed so that a padded last text column leaves no spaces at the
        // line's end.
        return trimmedRight(text);
    };

    std::vector<std::string> page;
    const std::string title = std::string(" ") + kTableName + " ";
    // Centres the title between runs of '=' with at least three on each side; width 60 and a title
    // of display width 8 give 26 on each side.
    const int side = std::max(3, (width - core::displayWidth(title)) / 2);
    page.push_back(std::string(static_cast<std::size_t>(side), '=') + title +
                   std::string(static_cast<std::size_t>(std::max(3, width - side - core::displayWidth(title))), '='));
    if (settings.method == Method::C1C2)
        page.push_back("计算方法：C1C2（多层嵌岩，按各岩层系数C1、C2计算）");
    else
        page.push_back("计算方法：ζr（单层嵌岩，按综合系数ζr计算）");
    page.push_back("试算步长：" + std::to_string(settings.step) + " mm    最小有效嵌岩长度：" +
                   std::to_string(settings.minDepth) + " mm    桩底以下完整基岩：max(" +
                   core::generalText(settings.belowTimes) + "d, " + core::generalText(settings.belowMin) + " m)");
    // The groundwater, soft-rock and interpolation settings are printed only for the C1C2 method,
    // which uses them.
    if (settings.method == Method::C1C2)
        page.push_back("地下水折减：" + yesNo(settings.groundwater) + "    软岩折减：" + yesNo(settings.softRock) +
                       "    插值依据：" + (settings.integrityByIndex ? "岩体完整性指数" : "岩体完整程度"));
    page.push_back(std::string("桩身混凝土强度等级：") + core::gradeItem(settings.grade) + "    成桩工艺：" +
                   core::processItem(settings.process) + "    按坐标取孔的最大距离：" +
                   core::generalText(settings.maxDistance) + " m");
    page.push_back("计算时间：" + core::DateTimeText(at));
    page.push_back(std::string(static_cast<std::size_t>(width), '-'));
    std::vector<std::string> titles, units;
    for (const SheetColumn& column : columns) {
        titles.push_back(column.title);
        units.push_back(unitText(column));
    }
    page.push_back(line(titles, true));
    page.push_back(line(units, true));
    page.push_back(std::string(static_cast<std::size_t>(width), '-'));
    for (const auto& row : rows)
        page.push_back(line(row, false));
    page.push_back(std::string(static_cast<std::size_t>(width), '-'));
    // The unanswered count is the number of rows shown minus the answered ones.
    page.push_back("合计：" + std::to_string(count) + " 根，满足 " + std::to_string(answered) + " 根，未得出桩长 " +
                   std::to_string(count - answered) + " 根");
    page.push_back("注: 采用《贵州省建筑桩基设计与施工技术规程》(DBJ 52/T088-2018)公式计算；标高、长度单位 m，力单位 kN");
    page.push_back(std::string(static_cast<std::size_t>(width), '='));
    return page;
}

} // namespace sp::site
