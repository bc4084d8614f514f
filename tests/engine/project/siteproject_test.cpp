// The site in a project: the window's grids, settings and results written and read back exactly,
// grids that would not design kept as typed, grids read as the files they came from are, and what
// cannot be used refused with the line and the key.

#include "engine/project/project.h"
#include "engine/project/sitegrids.h"
#include "engine/project/sitelines.h"
#include "engine/site/designedsite.h"
#include "engine/site/sitedesign.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sp::project {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kSite = fs::path(SOCKETPILE_EXAMPLES) / "site";

// The example site as the window holds it once both files are imported, every setting away from
// its default.
SiteState exampleState(site::Method method) {
    SiteState state;
    state.boreholes = gridOfTable(site::readTable(kSite / "boreholes.csv"));
    state.piles = gridOfTable(site::readTable(kSite / "piles.csv"));
    state.boreholesFile = "boreholes.csv";
    state.pilesFile = "piles.csv";
    site::Settings& s = state.settings;
    s.method = method;
    s.step = 100;
    s.minDepth = 600;
    s.groundwater = false;
    s.softRock = true;
    s.integrityByIndex = true;
    s.grade = s.grade + 1;
    s.process = s.process + 1;
    s.belowTimes = 2.5;
    s.belowMin = 4.25;
    s.maxDistance = 3.5;
    return state;
}

std::optional<SiteState> throughFile(const SiteState& state, std::string* text = nullptr) {
    Project project;
    project.site = state;
    const std::string written = writeProject(project);
    if (text)
        *text = written;
    const ReadResult read = readProject(written, "site.sppile");
    EXPECT_TRUE(read.project) << read.error;
    if (!read.project)
        return std::nullopt;
    EXPECT_EQ(writeProject(*read.project), written) << "written again, the file is the same";
    EXPECT_FALSE(read.project->modules[0] || read.project->modules[1] || read.project->modules[2]);
    return read.project->site;
}

TEST(SiteProject, BothMethodsComeBackWithEveryFieldAndTheLinesOfTheCommandLine) {
    for (const site::Method method : {site::Method::C1C2, site::Method::Zeta}) {
        SCOPED_TRACE(method == site::Method::Zeta ? "zeta" : "C1C2");
        SiteState state = exampleState(method);
        const site::Site site = siteOfGrids(state);
        state.results = site::designSite(site, state.settings, 1);
        state.designed = true;
        state.designedAt = "2026-12-10 09:30:05";
        std::set<site::Reason> ends;
        for (const site::Design& d : state.results)
            ends.insert(d.ok ? site::Reason::None : d.reason);
        ASSERT_GE(ends.size(), 2u) << "piles with and without an answer";

        std::string text;
        const auto read = throughFile(state, &text);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, state);
        // Opening designs the grids again: they give the same piles and the same results.
        EXPECT_EQ(site::designSite(siteOfGrids(*read), read->settings, 1), state.results);

        // Each result is the line the command line prints for the pile, then what it leaves out.
        const json results = json::parse(text).at("site").at("results");
        ASSERT_EQ(results.size(), site.piles.size());
        for (std::size_t k = 0; k < site.piles.size(); ++k) {
            const nlohmann::ordered_json line = designLine(site, k, state.results[k]);
            for (const auto& [key, value] : line.items())
                EXPECT_EQ(results[k].at(key), json(value)) << k << " " << key;
        }
    }
}

TEST(SiteProject, FailedPilesKeepEachFigureAndAnEmptySiteComesBackEmpty) {
    const test::DesignedSite d = test::designedSite();
    SiteState state;
    state.settings = d.settings;
    state.results = d.designs;
    state.results.push_back({}); // a pile a stopped design never reached
    state.designed = true;
    state.designedAt = "2026-01-02 03:04:05";
    const auto read = throughFile(state);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, state);

    const auto empty = throughFile(SiteState{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, SiteState{});
}

// A table being mended: a depth mistyped, a row cut short, a blank row, a pile of a hole that is
// not there. The project keeps it as typed, and the readers blame the row the grid shows.
TEST(SiteProject, GridsThatWouldNotDesignAreKeptAsTyped) {
    SiteState state = exampleState(site::Method::C1C2);
    const site::Site site = siteOfGrids(state);
    state.results = site::designSite(site, state.settings, 1);
    state.designed = true;
    ASSERT_EQ(state.boreholes[0][4], "层底深度");
    state.boreholes[3][4] = "6,2";
    state.boreholes[5].resize(3);
    state.boreholes.insert(state.boreholes.begin() + 2, {"", " ", "\u3000"});
    state.piles.push_back({"ZH99", "ZK404"});
    state.piles.push_back({});

    try {
        siteOfGrids(state);
        ADD_FAILURE() << "the grid read";
    } catch (const site::SiteError& e) {
        EXPECT_EQ(e.file(), "boreholes.csv");
        EXPECT_EQ(e.row(), 5) << "the grid's row, the blank row above it counted: " << e.what();
        EXPECT_EQ(e.column(), "层底深度");
    }

    std::string text;
    const auto read = throughFile(state, &text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, state);
    // The results no longer go with a grid that reads: they keep their figures, not their names.
    const json results = json::parse(text).at("site").at("results");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].at("pile"), "");
    EXPECT_EQ(results[0].at("toe"), json(designLine("", "", state.results[0]).at("toe")));
}

// A file's table put into a grid and read back from it: the same rows under the same numbers, so
// that the same message blames the same row, and the same site.
TEST(SiteGrids, AGridReadsAsTheFileItCameFrom) {
    for (const char* name : {"boreholes.csv", "piles.csv"}) {
        const site::Table file = site::readTable(kSite / name);
        const site::Table grid = tableOfGrid(gridOfTable(file));
        ASSERT_EQ(grid.rows.size(), file.rows.size()) << name;
        for (std::size_t k = 0; k < file.rows.size(); ++k) {
            EXPECT_EQ(grid.rows[k].number, file.rows[k].number) << name << " " << k;
            EXPECT_EQ(grid.rows[k].cells, file.rows[k].cells) << name << " " << k;
        }
    }
    SiteState state;
    state.boreholes = gridOfTable(site::readTable(kSite / "boreholes.csv"));
    state.piles = gridOfTable(site::readTable(kSite / "piles.csv"));
    const site::Site fromFiles = site::readSite(kSite / "boreholes.csv", kSite / "piles.csv", {});
    EXPECT_EQ(site::designSite(siteOfGrids(state), {}, 1), site::designSite(fromFiles, {}, 1));

    // A file with blank lines and a row the reader refuses below them.
    const test::TemporaryFolder folder;
    const fs::path path = folder / "holes.csv";
    std::ofstream(path, std::ios::binary) << "钻孔编号,孔口标高,层底深度,岩土名称,类别\n\nZK1,1050,2.0,黏土,土\n,,,,\n"
                                             "ZK1,,x,灰岩,岩\n";
    const site::Table table = site::readTable(path);
    const SiteGrid rows = gridOfTable(table);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[1].empty());
    std::string fromFile, fromGrid;
    try {
        site::readBoreholes(table, "holes.csv");
    } catch (const site::SiteError& e) {
        fromFile = e.what();
        EXPECT_EQ(e.row(), 5);
    }
    try {
        SiteState mended;
        mended.boreholes = rows;
        mended.boreholesFile = "holes.csv";
        siteOfGrids(mended);
    } catch (const site::SiteError& e) {
        fromGrid = e.what();
        EXPECT_EQ(e.row(), 5);
    }
    EXPECT_FALSE(fromFile.empty());
    EXPECT_EQ(fromGrid, fromFile);
}

// A project without a site is written byte for byte as a program without sites wrote it (the
// fixture: the shipped demo opened and saved by that program).
TEST(SiteProject, AProjectWithoutASiteIsWrittenAsBefore) {
    const std::string demo = test::readFile((fs::path(SOCKETPILE_EXAMPLES) / "demo.sppile").string());
    const ReadResult read = readProject(demo, "demo.sppile");
    ASSERT_TRUE(read.project) << read.error;
    EXPECT_FALSE(read.project->site);
    EXPECT_EQ(writeProject(*read.project), test::readFile(test::fixturePath("project/demo-as-written.sppile")));
}

// A site to break in one place; its lines counted from 1.
std::string siteText() {
    return R"({
  "format": "socketpile-project",
  "version": 1,
  "site": {
    "boreholesFile": "boreholes.csv",
    "settings": {"method": "zeta", "below": {"times": 2}},
    "designed": true,
    "designedAt": "2026-12-10 09:30:05",
    "boreholes": [["钻孔编号", "层底深度"], ["ZK1", "3.5"]],
    "piles": [["桩号"], ["ZH1"]],
    "results": [
      {"pile": "ZH1", "hole": "ZK1", "ok": true, "rockHead": 1043.455, "toe": 1038.105, "passes": ["溶洞"]},
      {"pile": "ZH2", "hole": "ZK1", "ok": false, "reason": "hole", "message": "钻孔深度不足", "leastToe": 1040.005}
    ]
  }
})";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SiteProject, MisspeltKeysAndWrongTypesAreRefusedWhereTheyStand) {
    const ReadResult good = readProject(siteText(), "s.sppile");
    ASSERT_TRUE(good.project) << good.error;
    ASSERT_TRUE(good.project->site);
    EXPECT_EQ(good.project->site->settings.method, site::Method::Zeta);
    EXPECT_EQ(good.project->site->settings.belowTimes, 2.0);
    EXPECT_EQ(good.project->site->boreholes[1], (std::vector<std::string>{"ZK1", "3.5"}));
    EXPECT_EQ(good.project->site->results.at(1).leastToe, 1040005);

    const std::string full = siteText();
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {replaced(full, "\"site\":", "\"sites\":"), "s.sppile, line 4, key \"sites\": unknown section"},
        {replaced(full, "\"boreholesFile\"", "\"boreholeFile\""),
         "s.sppile, line 5, key \"site.boreholeFile\": unknown key for the site"},
        {replaced(full, "\"boreholes.csv\"", "7"), "line 5, key \"site.boreholesFile\": expected a JSON string, got number"},
        {replaced(full, "\"times\"", "\"tims\""), "line 6, key \"site.settings.below.tims\": not a setting; below has"},
        {replaced(full, "\"zeta\"", "\"ζ\""), "line 6, key \"site.settings.method\": \"ζ\" is not a method"},
        {replaced(full, "\"method\"", "\"methods\""), "line 6, key \"site.settings.methods\": not a setting; the settings are"},
        {replaced(full, "{\"method\": \"zeta\", \"below\": {\"times\": 2}}", "3"),
         "line 6, key \"site.settings\": expected a JSON object, got number"},
        {replaced(full, "\"designed\": true", "\"designed\": \"yes\""),
         "line 7, key \"site.designed\": expected true or false, got string"},
        {replaced(full, "2026-12-10 09:30:05", "yesterday"), "line 8, key \"site.designedAt\": \"yesterday\" is not a moment"},
        {replaced(full, "[\"ZK1\", \"3.5\"]", "[\"ZK1\", 3.5]"),
         "line 9, key \"site.boreholes[2][2]\": expected a JSON string, got number"},
        {replaced(full, "[[\"桩号\"], [\"ZH1\"]]", "[[\"桩号\"], \"ZH1\"]"),
         "line 10, key \"site.piles[2]\": expected a JSON array of cell texts, got string"},
        {replaced(full, "[[\"桩号\"], [\"ZH1\"]]", "{}"), "line 10, key \"site.piles\": expected a JSON array of rows, got object"},
        {replaced(full, "\"toe\"", "\"toee\""), "line 12, key \"site.results[1].toee\": unknown key for a pile's design"},
        {replaced(full, "1038.105", "\"1038.105\""), "line 12, key \"site.results[1].toe\": expected a JSON number, got string"},
        {replaced(full, "1038.105", "1038.1055"),
         "line 12, key \"site.results[1].toe\": 1038.1055 m is not a whole number of millimetres"},
        {replaced(full, "[\"溶洞\"]", "[\"溶洞\", 7]"), "line 12, key \"site.results[1].passes[2]\": expected a JSON string"},
        {replaced(full, "\"ok\": true, ", ""), "line 12, key \"site.results[1]\": key \"ok\" is missing"},
        {replaced(full, "\"ok\": true", "\"ok\": true, \"reason\": \"rc\""),
         "line 12, key \"site.results[1].reason\": a pile with an answer has no reason"},
        {replaced(full, "\"hole\", \"message\"", "\"deep\", \"message\""),
         "line 13, key \"site.results[2].reason\": \"deep\" is not a reason"},
        {replaced(full, "1040.005", "1e300"), "line 13, key \"site.results[2].leastToe\": 1e+300 m is out of range"},
        {replaced(full, "\"results\": [", "\"results\": 5, \"x\": ["), "line 11, key \"site.results\": expected a JSON array"},
    };
    for (const auto& c : cases) {
        const ReadResult read = readProject(c.text, "s.sppile");
        EXPECT_FALSE(read.project) << c.message;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << "got: " << read.error << "\nwanted: " << c.message;
    }
}

} // namespace
} // namespace sp::project
