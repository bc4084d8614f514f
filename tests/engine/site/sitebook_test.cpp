// The site's book over the example site: its basis, its table and a section per pile, and every
// answered pile worked by its module's own calculation to the very Ra the design found.

#include "engine/site/sitebook.h"

#include "engine/handin/handinbook.h"
#include "engine/module1/module1calc.h"
#include "engine/module2/module2calc.h"
#include "engine/project/sitesettings.h"
#include "engine/site/moduleinputs.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"
#include "engine/site/sitetables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace sp;
using namespace sp::site;

namespace {

const std::filesystem::path kExample = std::filesystem::path(SOCKETPILE_EXAMPLES) / "site";
const core::Moment kAt{2026, 12, 10, 9, 30, 0};

struct Example {
    Settings settings;
    Site site;
    std::vector<Design> designs;
};

// The example site under its settings file, with the method, the interpolation basis and the
// step given.
Example example(Method method, bool byIndex, long long step = 50) {
    Example e;
    e.settings = project::readSiteSettings(kExample / "settings.json");
    e.settings.method = method;
    e.settings.integrityByIndex = byIndex;
    e.settings.step = step;
    e.site = readSite(kExample / "boreholes.csv", kExample / "piles.csv", e.settings);
    e.designs = designSite(e.site, e.settings, 1);
    return e;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += handin::plainText(line) + "\n";
    return text;
}

std::string entriesText(const std::vector<handin::Entry>& entries) {
    std::string text;
    for (const handin::Entry& e : entries)
        text += handin::plainText(e.label) + "：" + handin::plainText(e.value) + "\n";
    return text;
}

} // namespace

// The basis with the settings and the rules, the pile-length table before the piles, and one
// section per pile in the site's order: its profile, and either the socket, the module's working
// and the toe's checks, or the reason without working.
TEST(SiteBook, HoldsTheBasisTheTableAndASectionForEveryPile) {
    for (const Method method : {Method::C1C2, Method::Zeta}) {
        SCOPED_TRACE(method == Method::C1C2 ? "C1C2" : "zeta");
        const Example e = example(method, false);
        handin::TitleBlock title;
        title.project = "某场地";
        const handin::HandInBook book = siteBook(e.site, e.designs, e.settings, title, kAt);

        EXPECT_EQ(book.title.project, "某场地");
        EXPECT_EQ(book.title.date, "2026年12月10日");
        ASSERT_EQ(book.chapters.size(), 1u);
        const handin::Chapter& basis = book.chapters[0];
        EXPECT_EQ(basis.heading, "一、设计依据");
        std::string basisText;
        for (const handin::ChapterPart& part : basis.parts)
            basisText += part.title + "\n" + joined(part.paragraphs) + entriesText(part.entries);
        for (const std::string& expected :
             {std::string("《贵州省建筑桩基设计与施工技术规程》DBJ 52/T088-2018"),
              std::string("采用条文：5.2.2、5.3.3、5.7.1"),
              std::string(method == Method::C1C2 ? "计算方法：多层嵌岩" : "计算方法：单层嵌岩"),
              std::string("成桩工艺：泥浆护壁成桩"), std::string("桩底试算步长：50 mm"),
              std::string("最小有效嵌岩长度：500 mm"), std::string("桩端以下完整基岩厚度：max(3d, 5 m)"),
              std::string("计算时间：2026/12/10 9:30:00"), std::string("每 50 mm 试算一次"),
              std::string("有效嵌岩长度不小于 500 mm"), std::string("桩长 L = 桩顶标高 − 桩底标高")})
            EXPECT_TRUE(contains(basisText, expected)) << expected << "\n" << basisText;
        EXPECT_EQ(contains(basisText, "地下水折减"), method == Method::C1C2);

        EXPECT_EQ(book.tableHeading, "二、桩长表");
        const handin::Sheet table = tableSheet(e.site, e.designs);
        ASSERT_EQ(book.pileTable.rows.size(), table.rows.size());
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c < table.rows[r].size(); ++c)
                EXPECT_EQ(book.pileTable.rows[r][c].text, table.rows[r][c].text);
        EXPECT_EQ(book.pileTable.flags, table.flags);

        ASSERT_EQ(book.piles.size(), e.site.piles.size());
        int answered = 0, unanswered = 0, passing = 0;
        for (std::size_t k = 0; k < book.piles.size(); ++k) {
            const handin::PileSection& s = book.piles[k];
            const Pile& pile = e.site.piles[k];
            const Design& d = e.designs[k];
            SCOPED_TRACE(pile.name);
            EXPECT_EQ(s.pileName, pile.name);
            EXPECT_EQ(s.heading.rfind(pile.name + "  ", 0), 0u) << s.heading;
            EXPECT_TRUE(contains(s.heading, e.site.holes[pile.hole].name));
            ASSERT_TRUE(s.drawing.has_value());
            EXPECT_EQ(s.drawing->caption.rfind("图 " + std::to_string(k + 1) + "  ", 0), 0u)
                << s.drawing->caption;
            EXPECT_TRUE(contains(s.drawing->caption, pile.name));
            const std::string inputs = entriesText(s.inputs);
            EXPECT_TRUE(contains(inputs, "桩顶标高：" + metresText(pile.top) + " m")) << inputs;
            const std::string conclusions = joined(s.conclusions);
            if (!d.ok) {
                ++unanswered;
                EXPECT_TRUE(s.steps.empty());
                EXPECT_TRUE(contains(conclusions, reasonLabel(d.reason)));
                EXPECT_TRUE(contains(conclusions, remarkText(d))) << conclusions;
                continue;
            }
            ++answered;
            ASSERT_GE(s.steps.size(), 3u);
            EXPECT_EQ(s.steps.front().title, "嵌岩段划分");
            EXPECT_EQ(s.steps.back().title, "桩底验算");
            const handin::Table& pieces = *s.steps.front().table;
            const bool passes = std::any_of(pieces.rows.begin(), pieces.rows.end(),
                                            [](const auto& row) { return row.back() == "穿越"; });
            EXPECT_EQ(passes, !d.passes.empty());
            passing += passes ? 1 : 0;
            // The module's own book: module 2 lists the socket's sound pieces as its rock layers.
            const auto sound = std::count_if(pieces.rows.begin(), pieces.rows.end(),
                                             [](const auto& row) { return row.back() == "计入"; });
            if (method == Method::C1C2) {
                ASSERT_TRUE(s.inputTable.has_value());
                EXPECT_EQ(static_cast<long>(s.inputTable->rows.size()), static_cast<long>(sound));
            } else {
                EXPECT_FALSE(s.inputTable.has_value());
                EXPECT_TRUE(contains(inputs, "桩身嵌岩深度 hr：" + std::to_string(d.soundLength) + " mm"))
                    << inputs;
            }
            EXPECT_TRUE(contains(conclusions,
                                 "桩底标高 " + metresText(d.toe) + " m，桩长 " + metresText(d.length) + " m"))
                << conclusions;
            EXPECT_TRUE(contains(conclusions, "持力层为" + d.toeStratum));
        }
        EXPECT_GT(answered, 0);
        EXPECT_GT(unanswered, 0);
        EXPECT_GT(passing, 0);
    }
}

// Every answered pile of the example, with either method and either interpolation basis, worked
// by its module's own calculation from the fields its inputs make: the design's Ra to the last bit.
// A step of 37 mm puts the toes, and so the layers' lengths, on odd millimetres.
TEST(SiteBook, EveryAnsweredPileWorksToTheDesignsRa) {
    for (const Method method : {Method::C1C2, Method::Zeta})
        for (const bool byIndex : {false, true})
            for (const long long step : {50LL, 37LL}) {
                SCOPED_TRACE(std::string(method == Method::C1C2 ? "C1C2" : "zeta") +
                             (byIndex ? " by Kv" : " by class") + ", step " + std::to_string(step));
                const Example e = example(method, byIndex, step);
                int answered = 0;
                for (std::size_t k = 0; k < e.site.piles.size(); ++k) {
                    const Design& d = e.designs[k];
                    if (!d.ok)
                        continue;
                    ++answered;
                    const Pile& pile = e.site.piles[k];
                    SCOPED_TRACE(pile.name);
                    const ModuleInputs inputs = designedInputs(e.site.holes[pile.hole], pile, e.settings, d);
                    if (method == Method::C1C2) {
                        const module2::Inputs fields = severalLayerFields(pile, inputs);
                        const module2::Outcome o = module2::calculate(fields);
                        ASSERT_TRUE(o.ok()) << o.message;
                        EXPECT_EQ(o.values.ra, d.ra);
                        // The module's grid holds the exact millimetres of each layer.
                        EXPECT_EQ(fields.grid.layerCount(), static_cast<int>(inputs.layers.size()));
                    } else {
                        const module1::Outcome o = module1::calculate(oneLayerFields(pile, inputs));
                        ASSERT_TRUE(o.ok()) << o.message;
                        EXPECT_EQ(o.values.ra, d.ra);
                        EXPECT_EQ(o.values.rc, d.rc);
                    }
                }
                EXPECT_GT(answered, 0);
            }
}
