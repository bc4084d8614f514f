// The pile-length table: its figures as shown (m with two decimals, whole kN) and as held
// unrounded, the rows of the piles without an answer, and the text page's lines.

#include "engine/site/sitetables.h"

#include "engine/core/text.h"
#include "engine/site/designedsite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace sp::site;

namespace {

std::vector<std::string> texts(const sp::handin::SheetRow& row) {
    std::vector<std::string> out;
    for (const auto& cell : row)
        out.push_back(cell.text);
    return out;
}

} // namespace

// Millimetres to metres with two decimals, half away from zero on the whole mm, and no "-0.00".
TEST(SiteTable, MetresAreRoundedOnTheWholeMillimetres) {
    const struct {
        long long mm;
        const char* text;
    } cases[] = {
        {0, "0.00"},          {4, "0.00"},          {5, "0.01"},        {1000, "1.00"},     {123454, "123.45"},
        {123455, "123.46"},   {1050005, "1050.01"}, {1234567, "1234.57"}, {-4, "0.00"},     {-5, "-0.01"},
        {-123455, "-123.46"}, {-99995, "-100.00"},  {99995, "100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(metresText(c.mm), c.text) << c.mm;
}

// Every pile's row as shown: the figures of an answer, and for each reason without one, what is
// known, 结果 and 说明 with the figures the design found on the way.
TEST(SiteTable, RowsShowTheFiguresRoundedAndTheReasons) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    const sp::handin::Sheet sheet = tableSheet(d.site, d.designs);
    EXPECT_EQ(sheet.name(), "桩长表");
    std::vector<std::string> headers;
    for (const auto& column : sheet.columns())
        headers.push_back(column.unit.empty() ? column.title : column.title + " (" + column.unit + ")");
    EXPECT_EQ(headers, (std::vector<std::string>{"桩号", "钻孔", "截面", "d (mm)", "c (mm)", "桩顶标高 (m)",
                                                 "岩面标高 (m)", "桩底标高 (m)", "入岩深度 (m)", "有效嵌岩长度 (m)",
                                                 "桩长 (m)", "Ra (kN)", "Rc (kN)", "Ra,req (kN)", "N (kN)", "持力层",
                                                 "穿越", "结果", "说明"}));
    using Row = std::vector<std::string>;
    const Row expected[] = {
        {"ZH1", "ZK1", "圆桩", "1200", "", "1050.01", "1043.46", "1038.11", "5.35", "3.15", "11.90", "8612", "10235",
         "8500", "9801", "中风化灰岩", "溶洞、破碎灰岩", "满足", ""},
        {"ZH2", "ZK2", "椭圆桩", "1000", "500", "1048.00", "1045.60", "1044.99", "4.61", "4.61", "3.01", "6001", "8000",
         "6000", "", "微风化白云岩", "", "满足", ""},
        {"ZH3", "ZK1", "圆桩", "800", "", "1050.00", "", "", "", "", "", "", "", "5000", "", "", "", "无持力岩层",
         "桩顶以下没有完整基岩"},
        {"ZH4", "ZK1", "圆桩", "800", "", "1050.00", "", "", "", "", "", "", "6739", "5000", "20000", "", "",
         "桩身强度不足", "桩身强度Rc小于N"},
        {"ZH5", "ZK2", "矩形桩", "1500", "1000", "1048.00", "1046.00", "", "", "", "", "", "11000", "7000", "", "", "",
         "分层过多", "嵌岩段超过9层"},
        {"ZH6", "ZK1", "圆桩", "1000", "", "1050.00", "1045.60", "", "", "", "", "", "15000", "30000", "", "", "",
         "承载力不足", "孔内任何桩底的承载力都不足；孔内最大Ra 6543 kN（桩底标高 1030.13 m）"},
        {"ZH7", "ZK2", "圆桩", "1000", "", "1048.00", "1043.46", "", "", "", "", "", "9000", "6000", "", "", "",
         "钻孔深度不足", "钻孔深度不足；满足承载力的最高桩底标高 1040.01 m，钻孔须钻至标高 1035.00 m"},
    };
    ASSERT_EQ(sheet.rowCount(), std::size(expected));
    for (std::size_t k = 0; k < sheet.rowCount(); ++k) {
        EXPECT_EQ(texts(sheet.rows[k]), expected[k]) << "row " << k;
        EXPECT_EQ(sheet.flagged(k), k >= 2) << "row " << k;
    }
}

// The cells hold the figures unrounded, so that a workbook keeps them behind its 0.00 and 0
// formats; a text column holds no number.
TEST(SiteTable, CellsHoldTheUnroundedFigures) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    const sp::handin::Sheet sheet = tableSheet(d.site, d.designs);
    const struct {
        std::size_t row, column;
        std::optional<double> number;
    } cases[] = {
        {0, 0, std::nullopt},  {0, 3, 1200.0},     {0, 4, std::nullopt}, {0, 5, 1050.005}, {0, 6, 1043.455},
        {0, 7, 1038.105},      {0, 8, 5.35},       {0, 9, 3.15},         {0, 10, 11.9},    {0, 11, 8612.3456789},
        {0, 12, 10234.987654}, {0, 13, 8500.0},    {0, 14, 9800.5},      {0, 16, std::nullopt},
        {1, 4, 500.0},         {1, 14, std::nullopt}, {3, 12, 6738.654}, {6, 13, 6000.4},  {6, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto& cell = sheet.rows[c.row][c.column];
        EXPECT_EQ(cell.number.has_value(), c.number.has_value()) << c.row << "," << c.column;
        if (cell.number && c.number)
            EXPECT_DOUBLE_EQ(*cell.number, *c.number) << c.row << "," << c.column;
    }
}

// A CSV has only texts: the unrounded figures follow the shown ones in columns of their own.
TEST(SiteTable, CsvSheetAddsTheUnroundedFigures) {
    const sp::test::DesignedSite d = sp::test::designedSite();
    const sp::handin::Sheet sheet = tableSheet(d.site, d.designs, true);
    const std::size_t shown = tableColumns().size();
    ASSERT_EQ(sheet.columns().size(), shown + 10);
    std::vector<std::string> titles;
    for (std::size_t c = shown; c < sheet.columns().size(); ++c)
        titles.push_back(sheet.columns()[c].title + "|" + sheet.columns()[c].unit);
    EXPECT_EQ(titles, (std::vector<std::string>{"桩顶标高 未修约|m", "岩面标高 未修约|m", "桩底标高 未修约|m",
                                                "入岩深度 未修约|m", "有效嵌岩长度 未修约|m", "桩长 未修约|m",
                                                "Ra 未修约|kN", "Rc 未修约|kN", "Ra,req 未修约|kN", "N 未修约|kN"}));
    using Row = std::vector<std::string>;
    const struct {
        std::size_t row;
        Row unrounded;
    } cases[] = {
        {0, {"1050.005", "1043.455", "1038.105", "5.350", "3.150", "11.900", "8612.3456789", "10234.987654", "8500",
             "9800.5"}},
        {2, {"1050.000", "", "", "", "", "", "", "", "5000", ""}},
        {5, {"1050.000", "1045.600", "", "", "", "", "", "15000", "30000", ""}},
        {6, {"1048.000", "1043.455", "", "", "", "", "", "9000", "6000.4", ""}},
    };
    for (const auto& c : cases) {
        const Row all = texts(sheet.rows[c.row]);
        ASSERT_EQ(all.size(), shown + 10);
        EXPECT_EQ(Row(all.begin() + static_cast<long>(shown), all.end()), c.unrounded) << "row " << c.row;
        EXPECT_EQ(Row(all.begin(), all.begin() + static_cast<long>(shown)),
                  texts(tableSheet(d.site, d.designs).rows[c.row]));
    }
}

// The text page: the title, the settings of either method and the time on top, the columns
// aligned under their headings, the count and the note.
TEST(SiteTable, PageHasTheSettingsTheTimeAndAlignedRows) {
    sp::test::DesignedSite d = sp::test::designedSite();
    const sp::core::Moment at{2026, 12, 10, 9, 30, 0};
    const std::vector<std::string> page = tablePage(d.site, d.designs, d.settings, at);
    ASSERT_EQ(page.size(), 21u);
    const std::size_t width = page[6].size();
    EXPECT_EQ(page[6], std::string(width, '-'));
    EXPECT_EQ(sp::core::displayWidth(page[0]), static_cast<int>(width));
    EXPECT_NE(page[0].find("= 桩长表 ="), std::string::npos) << page[0];
    EXPECT_EQ(page[0].front(), '=');
    EXPECT_EQ(page[0].back(), '=');
    const std::vector<std::string> top(page.begin() + 1, page.begin() + 6);
    EXPECT_EQ(top, (std::vector<std::string>{
                       "计算方法：C1C2（多层嵌岩，按各岩层系数C1、C2计算）",
                       "试算步长：50 mm    最小有效嵌岩长度：500 mm    桩底以下完整基岩：max(3d, 5 m)",
                       "地下水折减：考虑    软岩折减：不考虑    插值依据：岩体完整程度",
                       "桩身混凝土强度等级：C30    成桩工艺：泥浆护壁成桩    按坐标取孔的最大距离：3 m",
                       "计算时间：2026/12/10 9:30:00",
                   }));
    EXPECT_EQ(page[9], page[6]);
    EXPECT_EQ(page[17], page[6]);
    EXPECT_EQ(page[18], "合计：7 根，满足 2 根，未得出桩长 5 根");
    EXPECT_EQ(page[19].rfind("注: 采用《贵州省建筑桩基设计与施工技术规程》(DBJ 52/T088-2018)公式计算", 0), 0u);
    EXPECT_EQ(page[20], std::string(width, '='));

    // Texts left-aligned, figures right-aligned: each column starts (texts) or ends (figures) at
    // one display column in every row and in both heading lines.
    const auto columnAt = [](const std::string& line, const std::string& text, bool end) {
        const std::size_t at = line.find(text);
        EXPECT_NE(at, std::string::npos) << text << " in " << line;
        return sp::core::displayWidth(line.substr(0, end ? at + text.size() : at));
    };
    EXPECT_EQ(page[7].rfind(" 桩号", 0), 0u);
    EXPECT_NE(page[8].find("(mm)"), std::string::npos) << page[8];
    EXPECT_EQ(columnAt(page[10], "ZH1", false), 1);
    EXPECT_EQ(columnAt(page[16], "ZH7", false), 1);
    EXPECT_EQ(columnAt(page[10], "1038.11", true), columnAt(page[11], "1044.99", true));
    EXPECT_EQ(columnAt(page[10], "10235", true), columnAt(page[13], "6739", true));
    EXPECT_EQ(columnAt(page[10], "中风化灰岩", false), columnAt(page[11], "微风化白云岩", false));
    EXPECT_EQ(columnAt(page[12], "无持力岩层", false), columnAt(page[13], "桩身强度不足", false));
    EXPECT_EQ(columnAt(page[8], "(kN)", true), columnAt(page[10], "8612", true)); // the unit over Ra
    for (std::size_t k = 7; k <= 16; ++k)
        EXPECT_NE(page[k].back(), ' ') << page[k];

    // The several-layer module's reductions are no setting of ζr.
    d.settings.method = Method::Zeta;
    d.settings.step = 100;
    d.settings.belowTimes = 2.5;
    d.settings.belowMin = 4.5;
    d.settings.grade = 3;
    d.settings.maxDistance = 2.5;
    const std::vector<std::string> zeta = tablePage(d.site, d.designs, d.settings, at);
    ASSERT_EQ(zeta.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(zeta.begin() + 1, zeta.begin() + 5),
              (std::vector<std::string>{
                  "计算方法：ζr（单层嵌岩，按综合系数ζr计算）",
                  "试算步长：100 mm    最小有效嵌岩长度：500 mm    桩底以下完整基岩：max(2.5d, 4.5 m)",
                  "桩身混凝土强度等级：C40    成桩工艺：泥浆护壁成桩    按坐标取孔的最大距离：2.5 m",
                  "计算时间：2026/12/10 9:30:00",
              }));
}
